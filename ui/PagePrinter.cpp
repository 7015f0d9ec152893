/*
 * Breaks an RTF document into lines and stacks them on pages, drawing them if there is a painter.
 * PrintRtfPages lays out one paragraph at a time and asks Pages for the top of each line; Pages
 * holds the running height and starts a new page when a line does not fit. Both modes take the
 * same path, so a run without a painter finds its page breaks by the same rules.
 */
#include "ui/PagePrinter.h"

#include "reports/RtfReader.h"
#include "ui/ParagraphLayout.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace vesk {

namespace {

constexpr double kTwipsPerInch = 1440.0;

class Pages {
public:
    Pages(QPagedPaintDevice& device, bool drawing, double height)
        : device_(device), drawing_(drawing), height_(height) {}

    // The top of a line of the given height on the current page, beginning a new page when the
    // line would cross the foot of this one (a line taller than a page starts a page of its own).
    double Place(double lineHeight) {
        // With a height of 1000, a line of 30 at 980 would end at 1010, so it goes to the top of a
        // new page and y_ becomes 30. A line ending at exactly 1000 still fits. The y_ > 0 test
        // keeps an overlong line at the top from leaving a blank page before it.
        if (y_ > 0 && y_ + lineHeight > height_) {
            if (drawing_) device_.newPage();
            ++finished_;
            y_ = 0;
        }
        const double top = y_;
        y_ += lineHeight;
        return top;
    }
    // Counts the pages left behind, not the one being filled.
    int Finished() const { return finished_; }

private:
    QPagedPaintDevice& device_;
    bool drawing_;
    double height_;
    double y_ = 0;
    int finished_ = 0;
};

}  // namespace

bool PrintRtfPages(const std::string& rtf, QPainter* painter, QPagedPaintDevice& device, int lineTwips,
                   const PageProgress& progress) {
    const double dpi = device.logicalDpiX();
    const QRectF page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    // Twips become device pixels: 7200 twips at 600 dpi are 3000 pixels.
    const double width = std::min(page.width(), lineTwips * dpi / kTwipsPerInch);
    RunFonts fonts(&device);
    Pages pages(device, painter != nullptr, page.height());
    std::vector<RtfParagraph> paragraphs = ReadRtf(rtf);
    // Needed before FillLayout, which takes the font of the first run and so cannot handle a
    // paragraph without runs.
    StyleEmptyParagraphs(paragraphs);
    const int count = static_cast<int>(paragraphs.size());

    for (int done = 0; done < count; ++done) {
        const RtfParagraph& paragraph = paragraphs[static_cast<std::size_t>(done)];
        const double indent = std::max(0, paragraph.leftIndentTwips) * dpi / kTwipsPerInch;
        QTextLayout layout;
        FillLayout(layout, paragraph, fonts);
        layout.setCacheEnabled(false);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width must be set first, since it decides what text the line holds and with it
            // the height that Place needs.
            line.setLineWidth(std::max(1.0, width - indent));
            const int pagesBefore = pages.Finished();
            // Place may turn the page, so it has to run before the line is drawn.
            line.setPosition(QPointF(indent, pages.Place(line.height())));
            if (painter != nullptr) line.draw(painter, QPointF());
            // Reported once the first line of the new page is placed. The last page gets no
            // report, so a document of one page makes no call.
            if (pages.Finished() != pagesBefore && progress && !progress(pages.Finished(), done, count))
                return false;
        }
        layout.endLayout();
    }
    return true;
}

}  // namespace vesk
