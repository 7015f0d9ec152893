#pragma once

#include <functional>
#include <string>

class QPagedPaintDevice;
class QPainter;

namespace vesk {

// Told after each page how many of the document's paragraphs are on paper; false stops.
using PageProgress = std::function<bool(int pages, int paragraphsDone, int paragraphs)>;

// Prints an RTF document onto the device's pages, lines up to `lineTwips` long (or the page's
// width, when narrower), through a painter open on it; without a painter only lays the pages out.
// Each paragraph is laid out once, drawn, and let go, so a long log costs no more than its text:
// no document of the whole is built. False when `progress` stopped it.
bool PrintRtfPages(const std::string& rtf, QPainter* painter, QPagedPaintDevice& device, int lineTwips,
                   const PageProgress& progress = {});

}  // namespace vesk
