#pragma once

#include <string>

class QPainter;
class QPrinter;

namespace vesk {

// Prints an RTF document onto the printer's pages, lines up to `lineTwips` long (or the page's
// width, when narrower), through an open painter. Each paragraph is laid out once, drawn, and
// let go, so a long log costs no more than its text: no document of the whole is built.
void PrintRtfPages(const std::string& rtf, QPainter& painter, QPrinter& printer, int lineTwips);

}  // namespace vesk
