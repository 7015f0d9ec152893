/*
 * Puts the log fragments between a fixed RTF header, which sets the starting font and size, and
 * the closing brace.
 */
#include "reports/RtfDocument.h"

namespace vesk {

std::string RtfDocument(const std::string& content) {
    return "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\froman\\fcharset2 "
           "Symbol;}"
           "{\\f2\\fswiss MS Sans "
           "Serif;}}\r\n{\\colortbl\\red0\\green0\\blue0;}\r\n\\deflang1033\\pard\\plain\\f2\\fs17" +
           content + "\r\n\\par }";
}

}  // namespace vesk
