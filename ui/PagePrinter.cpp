#include "ui/PagePrinter.h"

#include "reports/RtfReader.h"
#include "ui/RichTextView.h"

#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

#include <algorithm>
#include <map>
#include <tuple>

namespace vesk {

namespace {

constexpr double kTwipsPerInch = 1440.0;

// The fonts of the runs, made once each: a font made afresh for every run is looked up afresh.
class Fonts {
public:
    explicit Fonts(QPrinter& printer) : printer_(printer), base_(DocumentFont()) {}

    const QFont& Of(const RtfRun& run) {
        const auto key = std::make_tuple(run.bold, run.italic, run.underline, run.halfPoints);
        auto found = fonts_.find(key);
        if (found == fonts_.end()) {
            QFont font(base_, &printer_);
            font.setBold(run.bold);
            font.setItalic(run.italic);
            font.setUnderline(run.underline);
            font.setPointSizeF(run.halfPoints / 2.0);
            found = fonts_.emplace(key, font).first;
        }
        return found->second;
    }

private:
    QPrinter& printer_;
    QFont base_;
    std::map<std::tuple<bool, bool, bool, int>, QFont> fonts_;
};

class Pages {
public:
    Pages(QPainter& painter, QPrinter& printer, double height) : painter_(painter), printer_(printer), height_(height) {}

    // The top of a line of the given height on the current page, beginning a new page when the
    // line would cross the foot of this one (a line taller than a page starts a page of its own).
    double Place(double lineHeight) {
        if (y_ > 0 && y_ + lineHeight > height_) {
            printer_.newPage();
            y_ = 0;
        }
        const double top = y_;
        y_ += lineHeight;
        return top;
    }

private:
    QPainter& painter_;
    QPrinter& printer_;
    double height_;
    double y_ = 0;
};

}  // namespace

void PrintRtfPages(const std::string& rtf, QPainter& painter, QPrinter& printer, int lineTwips) {
    const double dpi = printer.logicalDpiX();
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const double width = std::min(page.width(), lineTwips * dpi / kTwipsPerInch);
    Fonts fonts(printer);
    Pages pages(painter, printer, page.height());
    RtfRun style;  // an empty paragraph is as high as the text before it
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    for (const RtfParagraph& paragraph : ReadRtf(rtf)) {
        QString text;
        QList<QTextLayout::FormatRange> formats;
        for (const RtfRun& run : paragraph.runs) {
            QString piece = QString::fromStdString(run.text);
            piece.replace(QLatin1Char('\n'), QChar::LineSeparator);
            QTextLayout::FormatRange range;
            range.start = static_cast<int>(text.size());
            range.length = static_cast<int>(piece.size());
            range.format.setFont(fonts.Of(run));
            formats.append(range);
            text += piece;
            style = run;
        }
        const double indent = std::max(0, paragraph.leftIndentTwips) * dpi / kTwipsPerInch;
        QTextLayout layout(text, fonts.Of(paragraph.runs.empty() ? style : paragraph.runs.front()), &printer);
        layout.setTextOption(option);
        layout.setFormats(formats);
        layout.setCacheEnabled(false);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(1.0, width - indent));
            line.setPosition(QPointF(indent, pages.Place(line.height())));
            line.draw(&painter, QPointF());
        }
        layout.endLayout();
    }
}

}  // namespace vesk
