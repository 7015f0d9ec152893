/*
 * Shows an RTF document as read-only text that can be scrolled, selected and copied, laying out
 * paragraphs as they are needed. SetRtf parses the text into paragraphs_, and Relayout then drops
 * the cached layouts, finds the lowest scroll position and sets up the scroll bar. Wheel, keys and
 * scroll bar all end in ScrollTo, which sets top_ and asks for a repaint; paintEvent draws from
 * top_ downwards and trims the cache. A Place is a paragraph with an offset, which means pixels in
 * top_ and end_ but characters in anchor_ and caret_. Whatever changes the text, the width or the
 * font must be followed by Relayout, since cached layouts depend on all three.
 */
#include "ui/RichTextView.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace vesk {

namespace {
constexpr double kTwipsPerInch = 1440.0;
// Room between the text and the view's frame, as a text box leaves.
constexpr int kMargin = 4;
// Layouts kept beyond those in sight, so that scrolling back a little lays nothing out again.
constexpr int kKeptAround = 64;

// A line break inside a paragraph is held as U+2028, as QTextLayout expects; text that leaves the
// view gets a newline instead. One character replaces one, so lengths stay the same.
QString WithLineBreaks(QString text) {
    return text.replace(QChar::LineSeparator, QLatin1Char('\n'));
}
}  // namespace

RichTextView::RichTextView(QWidget* parent) : QAbstractScrollArea(parent), fonts_(nullptr) {
    setFocusPolicy(Qt::StrongFocus);
    // Lines are wrapped to the viewport's width, so there is nothing to scroll sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    Relayout();
}

RichTextView::~RichTextView() = default;

bool RichTextView::SetRtf(const std::string& rtf, const RtfProgress& progress) {
    std::optional<std::vector<RtfParagraph>> read = progress ? ReadRtf(rtf, progress) : ReadRtf(rtf);
    // A read that was stopped leaves before any member changes, so the document shown until now
    // stays whole.
    if (!read) return false;
    StyleEmptyParagraphs(*read);
    paragraphs_ = std::move(*read);
    rtf_ = rtf;
    // The old selection counts characters of the old text and could point past the end of the new
    // one.
    anchor_ = caret_ = Place{};
    // Makes Relayout scroll to the end, so a document opens at its last lines.
    atEnd_ = true;
    Relayout();
    return true;
}

void RichTextView::Clear() {
    // Swapped with empty ones, which hold no memory, where clear() would keep their capacity.
    std::string().swap(rtf_);
    std::vector<RtfParagraph>().swap(paragraphs_);
    anchor_ = caret_ = top_ = Place{};
    atEnd_ = true;
    Relayout();
}

QString RichTextView::PlainText() const {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(paragraphs_.size()));
    for (const RtfParagraph& paragraph : paragraphs_) lines.append(WithLineBreaks(LayoutText(paragraph)));
    return lines.join(QLatin1Char('\n'));
}

// Gives the paragraph's layout, building it on first use. The reference holds until the entry is
// dropped, by Relayout or by the trimming in paintEvent, so it must not be stored. The unique_ptr
// keeps the layout in place when other entries are added.
const QTextLayout& RichTextView::Layout(int paragraph) {
    std::unique_ptr<QTextLayout>& layout = layouts_[paragraph];
    if (layout) return *layout;
    layout = std::make_unique<QTextLayout>();
    const RtfParagraph& source = paragraphs_.at(static_cast<std::size_t>(paragraph));
    FillLayout(*layout, source, fonts_);
    // An indent of 720 twips at 96 dots an inch is 720 * 96 / 1440 = 48 pixels; a negative indent
    // counts as 0. In a viewport 441 wide that leaves 441 - 8 - 48 = 385 for the text. The lower
    // limit of 1 keeps the width positive in a very narrow view.
    const double indent = std::max(0, source.leftIndentTwips) * logicalDpiX() / kTwipsPerInch;
    const double width = std::max(1.0, viewport()->width() - 2.0 * kMargin - indent);
    double y = 0;
    layout->beginLayout();
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        // The width decides where this line breaks, and so where the next createLine starts; it
        // has to be set before the loop goes on.
        line.setLineWidth(width);
        line.setPosition(QPointF(indent, y));
        y += line.height();
    }
    layout->endLayout();
    return *layout;
}

// Lines are stacked from 0 without gaps, so the bottom of the last one is the paragraph's height.
// Asking for it lays the paragraph out if need be.
double RichTextView::Height(int paragraph) {
    const QTextLayout& layout = Layout(paragraph);
    if (layout.lineCount() == 0) return 0;
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    return last.y() + last.height();
}

double RichTextView::LineHeight() {
    if (paragraphs_.empty()) return fontMetrics().lineSpacing();
    const QTextLayout& layout = Layout(top_.paragraph);
    return layout.lineCount() > 0 ? layout.lineAt(0).height() : fontMetrics().lineSpacing();
}

// Starts afresh after a change of text, width or font. Only as many paragraphs as fill one
// viewport are laid out here, counted from the last, so a long log costs little.
void RichTextView::Relayout() {
    layouts_.clear();
    // The end is where the last paragraphs just fill the viewport, found from the last one up.
    end_ = Place{};
    double room = viewport()->height();
    for (int paragraph = ParagraphCount() - 1; paragraph >= 0; --paragraph) {
        const double height = Height(paragraph);
        // With a viewport of 100 and paragraphs 40, 50 and 30 high, the last two leave 20 of room;
        // the first is taller, so the end is paragraph 0, offset 20. If everything fits, end_
        // stays at the very top and nothing scrolls.
        if (height >= room) {
            end_ = Place{paragraph, static_cast<int>(std::ceil(height - room))};
            break;
        }
        room -= height;
    }
    // Changing the range can move the bar's value, which calls scrollContentsBy; the flag keeps
    // that from being taken for a move by the user.
    syncingScrollBar_ = true;
    verticalScrollBar()->setRange(0, EndValue());
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(std::max(1, static_cast<int>(viewport()->height() / LineHeight())));
    syncingScrollBar_ = false;
    // A view that stood at its end stays there when the text wraps anew; otherwise it keeps its
    // top paragraph.
    ScrollTo(atEnd_ ? end_ : top_);
}

int RichTextView::EndValue() const {
    // The end has a value of its own when it lies inside its paragraph, so that a paragraph
    // taller than the view still shows a scroll bar.
    return end_.paragraph + (end_.offset > 0 ? 1 : 0);
}

// Limits the place asked for to the document, then brings top_, atEnd_ and the scroll bar into
// step. Callers may therefore pass a place beyond the end.
void RichTextView::ScrollTo(Place top) {
    top = std::clamp(top, Place{}, end_);
    // The offset must lie inside its paragraph: 40 pixels of height allow 39 at most. This matters
    // after a new wrap has made the paragraph shorter. end_ is left alone, as Relayout has worked
    // it out.
    if (top != end_ && top.paragraph < ParagraphCount())
        top.offset = std::clamp(top.offset, 0, std::max(0, static_cast<int>(Height(top.paragraph)) - 1));
    top_ = top;
    atEnd_ = top_ == end_;
    syncingScrollBar_ = true;
    // The bar counts paragraphs, not pixels. With the end at paragraph 5, offset 12, a top at
    // paragraph 5, offset 3 shows as 5 and the end itself as 6.
    verticalScrollBar()->setValue(top_ == end_ ? EndValue() : top_.paragraph);
    syncingScrollBar_ = false;
    viewport()->update();
}

// Walks from paragraph to paragraph until the offset falls inside one. From paragraph 2, offset
// 10, with that paragraph 30 high, 50 pixels down gives 60, less 30: paragraph 3, offset 30.
// Upwards, the height of the paragraph before is added until the offset is no longer negative; at
// the first paragraph it stops at 0.
void RichTextView::ScrollByPixels(double pixels) {
    if (paragraphs_.empty()) return;
    Place top = top_;
    double offset = top.offset + pixels;
    while (offset >= Height(top.paragraph) && top.paragraph < end_.paragraph) {
        offset -= Height(top.paragraph);
        ++top.paragraph;
    }
    while (offset < 0 && top.paragraph > 0) {
        --top.paragraph;
        offset += Height(top.paragraph);
    }
    top.offset = static_cast<int>(std::max(0.0, offset));
    ScrollTo(top);
}

// The two distances go unused, since they count steps of the bar, which are paragraphs; the new
// top is read from its value.
void RichTextView::scrollContentsBy(int, int) {
    if (syncingScrollBar_) return;
    // The scroll bar was moved by hand: its last value stands for the very end.
    const int value = verticalScrollBar()->value();
    ScrollTo(value >= EndValue() ? end_ : Place{value, 0});
}

// The rectangle is in viewport coordinates and empty for a paragraph above the top one or below
// the view. The top paragraph can start at a negative y when it is partly scrolled out.
QRectF RichTextView::ParagraphRect(int paragraph) {
    if (paragraph < top_.paragraph || paragraph >= ParagraphCount()) return {};
    double y = -top_.offset;
    for (int shown = top_.paragraph; shown < paragraph; ++shown) {
        y += Height(shown);
        if (y >= viewport()->height()) return {};
    }
    return QRectF(kMargin, y, viewport()->width() - 2.0 * kMargin, Height(paragraph));
}

void RichTextView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    // The caret lies before the anchor after a drag upwards, so the two are put in order first.
    const Place from = std::min(anchor_, caret_);
    const Place to = std::max(anchor_, caret_);
    double y = -top_.offset;
    int paragraph = top_.paragraph;
    for (; paragraph < ParagraphCount() && y < viewport()->height(); ++paragraph) {
        const QTextLayout& layout = Layout(paragraph);
        QList<QTextLayout::FormatRange> selection;
        // A selection from paragraph 2, character 5 to paragraph 4, character 3 marks the first
        // from 5 to its end, paragraph 3 whole and the first three characters of the last.
        if (from.paragraph <= paragraph && paragraph <= to.paragraph && from != to) {
            QTextLayout::FormatRange range;
            range.start = paragraph == from.paragraph ? from.offset : 0;
            range.length = (paragraph == to.paragraph ? to.offset : static_cast<int>(layout.text().size())) -
                           range.start;
            range.format.setBackground(palette().highlight());
            range.format.setForeground(palette().highlightedText());
            selection.append(range);
        }
        layout.draw(&painter, QPointF(kMargin, y), selection);
        y += Height(paragraph);
    }
    // Only the layouts around what is in sight are kept.
    const int keepFrom = top_.paragraph - kKeptAround;
    const int keepTo = paragraph + kKeptAround;
    std::erase_if(layouts_,
                  [&](const auto& entry) { return entry.first < keepFrom || entry.first > keepTo; });
}

void RichTextView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    Relayout();
}

void RichTextView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) Relayout();
}

// Turns a point of the viewport into a paragraph and a character offset, walking down from the top
// as paintEvent does. A point below the text falls on the last line of the last paragraph in view.
RichTextView::Place RichTextView::CharacterAt(const QPoint& point) {
    if (paragraphs_.empty()) return {};
    double y = -top_.offset;
    for (int paragraph = top_.paragraph; paragraph < ParagraphCount(); ++paragraph) {
        const double height = Height(paragraph);
        const bool last = paragraph + 1 == ParagraphCount() || y + height >= viewport()->height();
        if (point.y() < y + height || last) {
            const QTextLayout& layout = Layout(paragraph);
            const double inside = point.y() - y;
            for (int index = 0; index < layout.lineCount(); ++index) {
                const QTextLine line = layout.lineAt(index);
                if (inside < line.y() + line.height() || index + 1 == layout.lineCount())
                    return Place{paragraph, line.xToCursor(point.x() - kMargin)};
            }
        }
        y += height;
    }
    return {};
}

// Without extend the anchor follows and the selection collapses; with it the anchor stays and the
// selection runs from there to the caret.
void RichTextView::MoveCaret(Place caret, bool extend) {
    caret_ = caret;
    if (!extend) anchor_ = caret;
    viewport()->update();
}

// Reads the paragraphs and not their layouts, so copying a long selection lays nothing out.
QString RichTextView::SelectedText() const {
    const Place from = std::min(anchor_, caret_);
    const Place to = std::max(anchor_, caret_);
    if (from == to) return {};
    QStringList pieces;
    for (int paragraph = from.paragraph; paragraph <= to.paragraph; ++paragraph) {
        const QString text = LayoutText(paragraphs_[static_cast<std::size_t>(paragraph)]);
        const int start = paragraph == from.paragraph ? from.offset : 0;
        const int end = paragraph == to.paragraph ? to.offset : static_cast<int>(text.size());
        pieces.append(WithLineBreaks(text.mid(start, end - start)));
    }
    return pieces.join(QLatin1Char('\n'));
}

void RichTextView::SelectAll() {
    if (paragraphs_.empty()) return;
    anchor_ = Place{};
    // The offset is one past the last character, since the end of a selection is not part of it.
    caret_ = Place{ParagraphCount() - 1, static_cast<int>(LayoutText(paragraphs_.back()).size())};
    viewport()->update();
}

void RichTextView::Copy() const {
    // With nothing selected the clipboard keeps what it had.
    if (HasSelection()) QApplication::clipboard()->setText(SelectedText());
}

// The keys scroll the view and leave caret and selection where they are.
void RichTextView::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy) {
        Copy();
    } else if (event == QKeySequence::SelectAll) {
        SelectAll();
    } else if (event->key() == Qt::Key_Up) {
        ScrollByPixels(-LineHeight());
    } else if (event->key() == Qt::Key_Down) {
        ScrollByPixels(LineHeight());
    } else if (event->key() == Qt::Key_PageUp) {
        // A page is the viewport less one line, so that one line stays in sight to read on from:
        // 281 high with lines of 16 moves 265. A very low view still moves by a line.
        ScrollByPixels(-std::max(LineHeight(), viewport()->height() - LineHeight()));
    } else if (event->key() == Qt::Key_PageDown) {
        ScrollByPixels(std::max(LineHeight(), viewport()->height() - LineHeight()));
    } else if (event->key() == Qt::Key_Home) {
        ScrollTo(Place{});
    } else if (event->key() == Qt::Key_End) {
        ScrollTo(end_);
    } else {
        // Enter and Esc belong to the dialog around the view.
        event->ignore();
        return;
    }
    event->accept();
}

void RichTextView::wheelEvent(QWheelEvent* event) {
    // Touchpads may give pixels, which are used as they come. Otherwise 120 is one notch of the
    // wheel: with 3 lines a notch and lines of 16 pixels that is 48.
    const double pixels = !event->pixelDelta().isNull() ? event->pixelDelta().y()
                                                        : event->angleDelta().y() / 120.0 *
                                                              QApplication::wheelScrollLines() * LineHeight();
    // Qt gives a positive value for turning the wheel away from the user, which moves towards the
    // start.
    ScrollByPixels(-pixels);
    event->accept();
}

void RichTextView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    // A click sets anchor and caret together; with Shift it extends the selection from the old
    // anchor.
    MoveCaret(CharacterAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void RichTextView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    // Dragging past the top or the foot scrolls the text along.
    QPoint point = event->position().toPoint();
    if (point.y() < 0) ScrollByPixels(-LineHeight());
    if (point.y() >= viewport()->height()) ScrollByPixels(LineHeight());
    // The scrolling comes first, so the character is looked up in the text as it now stands. Held
    // inside the viewport, the point finds a line at the edge in view.
    point.setY(std::clamp(point.y(), 0, viewport()->height() - 1));
    MoveCaret(CharacterAt(point), true);
}

void RichTextView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseReleaseEvent(event);
    // What is selected with the mouse can be pasted with the middle button, where the system has it.
    if (HasSelection() && QApplication::clipboard()->supportsSelection())
        QApplication::clipboard()->setText(SelectedText(), QClipboard::Selection);
}

void RichTextView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseDoubleClickEvent(event);
    if (paragraphs_.empty()) return;
    // A double click selects the word under the mouse.
    const Place at = CharacterAt(event->position().toPoint());
    const QString text = Layout(at.paragraph).text();
    const auto inWord = [&text](int index) {
        return index >= 0 && index < text.size() && text.at(index).isLetterOrNumber();
    };
    // An offset lies between two characters, so the search looks at start - 1 to the left and at
    // end to the right. In "Orc 12 hits", offset 5 grows to 4 and 6, which selects "12". Between
    // two characters that are neither letter nor digit nothing is selected.
    int start = at.offset;
    int end = at.offset;
    while (inWord(start - 1)) --start;
    while (inWord(end)) ++end;
    // The anchor is set first because MoveCaret with extend leaves it alone.
    anchor_ = Place{at.paragraph, start};
    MoveCaret(Place{at.paragraph, end}, true);
}

void RichTextView::contextMenuEvent(QContextMenuEvent* event) {
    // Built anew for each request, so its entries are enabled by the selection and text of that
    // moment.
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("&Copy"), this, &RichTextView::Copy);
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(HasSelection());
    QAction* all = menu.addAction(QStringLiteral("Select &All"), this, &RichTextView::SelectAll);
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(!paragraphs_.empty());
    menu.exec(event->globalPos());
}

}  // namespace vesk
