#pragma once

#include <QFont>

#include <map>
#include <tuple>
#include <vector>

class QPaintDevice;
class QTextLayout;

namespace vesk {

struct RtfParagraph;
struct RtfRun;

// The face of the program's documents, on the screen and on paper.
QFont DocumentFont();

// The fonts of the runs on one device, made once each: a font made afresh for every run is
// looked up afresh.
class RunFonts {
public:
    explicit RunFonts(QPaintDevice* device);
    const QFont& Of(const RtfRun& run);

private:
    QPaintDevice* device_;
    QFont base_;
    std::map<std::tuple<bool, bool, bool, int>, QFont> fonts_;
};

// Gives every paragraph without text one empty run in the style of the text before it, so that
// an empty line is as high as the lines around it.
void StyleEmptyParagraphs(std::vector<RtfParagraph>& paragraphs);

// Puts a paragraph's text and the styles of its runs into a layout that is yet to be laid out.
// The paragraph has at least one run.
void FillLayout(QTextLayout& layout, const RtfParagraph& paragraph, RunFonts& fonts);

// The paragraph's text as the layout holds it: a line break within it is a line separator.
QString LayoutText(const RtfParagraph& paragraph);

}  // namespace vesk
