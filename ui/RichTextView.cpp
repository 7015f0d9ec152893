#include "ui/RichTextView.h"

#include "reports/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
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
// Block margins are pixels of the device the text is laid out on; with no device set, pixels
// of the screen's logical inch.
double ScreenLayoutDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? std::round(screen->logicalDotsPerInchY()) : 96.0;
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
    // Qt does not scale block margins to the printer, so indents are brought to its inch here.
    const double scale = printer.logicalDpiX() / ScreenLayoutDpi();
    for (QTextBlock block = print->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        if (format.leftMargin() == 0) continue;
        format.setLeftMargin(format.leftMargin() * scale);
        QTextCursor(block).setBlockFormat(format);
    }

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
