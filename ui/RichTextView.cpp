#include "ui/RichTextView.h"

#include "reports/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <memory>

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
}  // namespace

void FillDocument(QTextDocument& document, const std::string& rtf) {
    document.clear();
    // The program's documents name "MS Sans Serif"; any plain sans face stands in for it.
    QFont font = document.defaultFont();
    font.setStyleHint(QFont::SansSerif);
    font.setFamilies(
        {QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    document.setDefaultFont(font);

    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    bool first = true;
    for (const RtfParagraph& paragraph : ReadRtf(rtf)) {
        QTextBlockFormat block;
        // An indent of one twip is 1/20 point; Qt measures block indents in points.
        block.setLeftMargin(std::max(0, paragraph.leftIndentTwips) / 20.0);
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
    moveCursor(QTextCursor::Start);  // leaves nothing selected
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

void RichTextView::PrintContents(QPainter& painter, QPrinter& printer) const {
    // Lay the text out afresh on the printer, so that points are the printer's points.
    std::unique_ptr<QTextDocument> print(document()->clone());
    print->documentLayout()->setPaintDevice(&printer);
    print->setDocumentMargin(0);

    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    double width = page.width();
    if (rightMarginTwips_ > 0)
        width = std::min(width, rightMarginTwips_ * printer.logicalDpiX() / kTwipsPerInch);
    const double height = page.height();
    print->setPageSize(QSizeF(width, height));

    const int pages = std::max(1, print->pageCount());
    for (int index = 0; index < pages; ++index) {
        if (index > 0) printer.newPage();
        painter.save();
        painter.translate(0, -index * height);
        print->drawContents(&painter, QRectF(0, index * height, width, height));
        painter.restore();
    }
}

}  // namespace vesk
