#include "ui/Mirror.h"

#include "engine/TextCut.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>

namespace vesk {

namespace {

constexpr std::size_t kLineCharacters = 1000;
// The most any view holds of a text (ShownStart): a tooltip shows all of that.
constexpr std::size_t kToolTipCharacters = kShownCharacters;
constexpr std::size_t kNotesParagraphCharacters = 4000;
constexpr std::size_t kNotesCharacters = 64000;
const QChar kEllipsis(0x2026);

bool IsContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

struct Span {
    std::size_t end = 0;
    std::size_t characters = 0;
};

// Up to `characters` characters of text from `from`, stopping at `until`; a character is never split.
Span Take(const std::string& text, std::size_t from, std::size_t until, std::size_t characters) {
    Span span{from, 0};
    for (; span.end < until; ++span.end) {
        if (IsContinuation(text[span.end])) continue;
        if (span.characters == characters) break;
        ++span.characters;
    }
    return span;
}

QString Cut(const std::string& text, std::size_t characters) {
    const std::size_t end = Take(text, 0, text.size(), characters).end;
    QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(end));
    if (end < text.size()) shown += kEllipsis;
    return shown;
}

QString Cut(const QString& text, std::size_t characters) {
    if (static_cast<std::size_t>(text.size()) <= characters) return text;
    qsizetype end = 0;
    // A character outside the basic plane is two halves, never split.
    for (std::size_t counted = 0; end < text.size() && counted < characters; ++counted)
        end += text.at(end).isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
    return end == text.size() ? text : text.left(end) + kEllipsis;
}

}  // namespace

QString LineToShow(const std::string& text) {
    return Cut(text, kLineCharacters);
}

QString LineToShow(const QString& text) {
    return Cut(text, kLineCharacters);
}

QString ToolTipToShow(const std::string& text) {
    return Cut(text, kToolTipCharacters);
}

QString ToolTipToShow(const QString& text) {
    return Cut(text, kToolTipCharacters);
}

BoxText LineBoxText(const std::string& text) {
    return {LineToShow(text), Take(text, 0, text.size(), kLineCharacters).end == text.size()};
}

BoxText NotesBoxText(const std::string& text) {
    std::string shown;
    bool whole = true;
    std::size_t left = kNotesCharacters;
    for (std::size_t start = 0;;) {
        const std::size_t lineEnd = std::min(text.find('\n', start), text.size());
        const Span line = Take(text, start, lineEnd, std::min(left, kNotesParagraphCharacters));
        shown.append(text, start, line.end - start);
        left -= line.characters;
        const bool more = lineEnd < text.size();
        if (line.end < lineEnd || (more && left == 0)) {
            whole = false;
            shown += "\u2026";
            if (left == 0) break;
        }
        if (!more) break;
        shown += '\n';
        start = lineEnd + 1;
    }
    return {QString::fromStdString(shown), whole};
}

void ShowText(QLabel& label, const QString& text) {
    if (label.text() == text) return;
    // A tooltip that shows the old text whole goes with it: it may name what is no longer there.
    if (QToolTip::isVisible() && QToolTip::text() == ToolTipToShow(label.text())) QToolTip::hideText();
    label.setText(text);
}

void ShowText(QLineEdit& box, const QString& text) {
    if (box.text() != text) box.setText(text);
}

void ShowText(QPlainTextEdit& box, const QString& text) {
    if (box.toPlainText() == text) return;
    // The new text replaces the old in one change, which the box lays out once, when it is drawn
    // (the document's setPlainText lays a paragraph out twice). The box forgets its undo, as for
    // any text it did not type, and shows the text from its top.
    QTextDocument& document = *box.document();
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    QTextCursor all(&document);
    // In one edit: a cursor outside one lays the text out to know where on the line it stands.
    all.beginEditBlock();
    all.select(QTextCursor::Document);
    all.insertText(text);
    all.endEditBlock();
    document.setUndoRedoEnabled(undo);
    box.verticalScrollBar()->setValue(0);
    box.horizontalScrollBar()->setValue(0);
}

void ShowLines(QListWidget& list, const std::vector<std::string>& lines) {
    // A line too long for the list ends in "…"; its tooltip shows it whole.
    if (list.count() != static_cast<int>(lines.size())) {
        list.clear();
        for (const std::string& line : lines) {
            list.addItem(LineToShow(line));
            list.item(list.count() - 1)->setToolTip(ToolTipToShow(line));
        }
        return;
    }
    for (int i = 0; i < list.count(); ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i)];
        const QString text = LineToShow(line);
        if (list.item(i)->text() == text) continue;
        list.item(i)->setText(text);
        list.item(i)->setToolTip(ToolTipToShow(line));
    }
}

void ShowItems(QComboBox& combo, const QStringList& items) {
    QStringList shown;
    for (int i = 0; i < combo.count(); ++i) shown << combo.itemText(i);
    if (shown == items) return;
    combo.clear();
    combo.addItems(items);
}

void ShowChoice(QComboBox& combo, int index) {
    const int shown = index >= 0 && index < combo.count() ? index : -1;
    if (combo.currentIndex() != shown) combo.setCurrentIndex(shown);
}

}  // namespace vesk
