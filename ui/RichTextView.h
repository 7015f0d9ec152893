#pragma once

#include <QTextEdit>
#include <string>

class QFont;
class QTextDocument;

namespace vesk {

// The face of the program's documents, on the screen and on paper.
QFont DocumentFont();

// Builds a document from RTF text with this program's own reader.
void FillDocument(QTextDocument& document, const std::string& rtf);

// A read-only view of an RTF document. It keeps the RTF text it was given, so reading it back
// returns exactly that, and lays lines out up to its right margin.
class RichTextView : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextView(QWidget* parent = nullptr);

    void SetRtf(const std::string& rtf);
    const std::string& Rtf() const { return rtf_; }

    // The width of a line in twips; 0 wraps at the view's own width.
    void SetRightMargin(int twips);
    int RightMargin() const { return rightMarginTwips_; }

private:
    std::string rtf_;
    int rightMarginTwips_ = 0;
};

}  // namespace vesk
