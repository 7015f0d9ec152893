#include "ui/RichTextView.h"

#include "reports/RtfReader.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace vesk {

namespace {
constexpr double kTwipsPerInch = 1440.0;

QTextCharFormat CharFormat(const RtfRun& run) {
    QTextCharFormat format;
    format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.italic);
    format.setFontUnderline(run.underline);
    format.setFontPointSize(run.halfPoints / 2.0);
    return format;
}
// Block margins are pixels of the device the text is laid out on; with no device set, pixels
// of the screen's logical inch.
double ScreenLayoutDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? std::round(screen->logicalDotsPerInchY()) : 96.0;
}
}  // namespace

QFont DocumentFont() {
    // The program's documents name "MS Sans Serif"; any plain sans face stands in for it.
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    font.setFamilies(
        {QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    // Log lines are plain Latin text as a rule and need no shaping, which a long log would spend
    // most of its layout on; text that does need it is still shaped.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

void FillDocument(QTextDocument& document, const std::string& rtf) {
    document.clear();
    document.setDefaultFont(DocumentFont());

    const double layoutDpi = ScreenLayoutDpi();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    bool first = true;
    for (const RtfParagraph& paragraph : ReadRtf(rtf)) {
        QTextBlockFormat block;
        block.setLeftMargin(std::max(0, paragraph.leftIndentTwips) * layoutDpi / kTwipsPerInch);
        const QTextCharFormat blockChars =
            paragraph.runs.empty() ? QTextCharFormat() : CharFormat(paragraph.runs.front());
        if (first) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(blockChars);
            first = false;
        } else {
            cursor.insertBlock(block, blockChars);
        }
        for (const RtfRun& run : paragraph.runs) {
            QString text = QString::fromStdString(run.text);
            text.replace(QLatin1Char('\n'), QChar::LineSeparator);
            cursor.insertText(text, CharFormat(run));
        }
    }
    cursor.endEditBlock();
}

RichTextView::RichTextView(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setAcceptRichText(false);
}

void RichTextView::SetRtf(const std::string& rtf) {
    rtf_ = rtf;
    FillDocument(*document(), rtf);
    // Opens at the newest lines, with nothing selected.
    moveCursor(QTextCursor::End);
}

void RichTextView::SetRightMargin(int twips) {
    rightMarginTwips_ = std::max(0, twips);
    if (rightMarginTwips_ == 0) {
        setLineWrapMode(QTextEdit::WidgetWidth);
    } else {
        setLineWrapMode(QTextEdit::FixedPixelWidth);
        setLineWrapColumnOrWidth(static_cast<int>(rightMarginTwips_ * logicalDpiX() / kTwipsPerInch));
    }
}

}  // namespace vesk
