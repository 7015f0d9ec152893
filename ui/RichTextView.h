#pragma once

#include "reports/RtfReader.h"
#include "ui/ParagraphLayout.h"

#include <QAbstractScrollArea>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QTextLayout;

namespace vesk {

// A read-only view of an RTF document, as long as a battle's log grows. It lays out only the
// paragraphs in sight, so showing 100,000 entries costs no more than reading them, and it keeps
// the RTF text it was given, so reading it back returns exactly that. The scroll bar counts
// paragraphs (its last step is the end); the wheel and the keys scroll by lines. Text is selected with the
// mouse (Shift extends, Ctrl+A takes all) and copied with Ctrl+C or the context menu.
class RichTextView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit RichTextView(QWidget* parent = nullptr);
    ~RichTextView() override;

    // Shows the document scrolled to its end, with nothing selected. False, and the view as it
    // was, when `progress` stopped the reading.
    bool SetRtf(const std::string& rtf, const RtfProgress& progress = {});
    const std::string& Rtf() const { return rtf_; }
    // Shows nothing and gives back the memory the document took.
    void Clear();

    int ParagraphCount() const { return static_cast<int>(paragraphs_.size()); }
    // The paragraphs' texts, one line each, as a plain text box would give them.
    QString PlainText() const;
    // The layout a paragraph is drawn with at the view's width.
    const QTextLayout& Layout(int paragraph);
    // Where a paragraph stands in the viewport; empty when no line of it is in sight.
    QRectF ParagraphRect(int paragraph);

    bool HasSelection() const { return anchor_ != caret_; }
    QString SelectedText() const;
    void SelectAll();
    void Copy() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // A place in the document: a paragraph, and a character of it or a pixel row below its top.
    struct Place {
        int paragraph = 0;
        int offset = 0;
        auto operator<=>(const Place&) const = default;
    };

    double Height(int paragraph);
    double LineHeight();
    void Relayout();
    int EndValue() const;
    void ScrollTo(Place top);
    void ScrollByPixels(double pixels);
    Place CharacterAt(const QPoint& point);
    void MoveCaret(Place caret, bool extend);

    std::string rtf_;
    std::vector<RtfParagraph> paragraphs_;
    RunFonts fonts_;
    std::map<int, std::unique_ptr<QTextLayout>> layouts_;  // the paragraphs in sight, and a few more
    Place top_;     // the paragraph at the top of the viewport, and how far it is scrolled up
    Place end_;     // the top when the last line stands at the viewport's foot
    Place anchor_;  // where the selection began, and where it ends
    Place caret_;
    bool atEnd_ = true;  // at the end, the view stays there when it is resized
    bool syncingScrollBar_ = false;
};

}  // namespace vesk
