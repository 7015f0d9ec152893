/*
 * Checks that the document wraps a log entry in exactly the expected header, font table and
 * ending, and leaves the entry itself unchanged.
 */
#include "reports/RtfDocument.h"
#include "support/LogRtf.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

TEST(RtfDocument, WrapsTheParagraphs) {
    EXPECT_EQ(
        RtfDocument(test::LogEntry(1, "x")),
        "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f1\\froman\\fcharset2 "
        "Symbol;}{\\f2\\fswiss MS Sans Serif;}}\r\n{\\colortbl\\red0\\green0\\blue0;}\r\n"
        "\\deflang1033\\pard\\plain\\f2\\fs17\\b 1\\plain\\f2\\fs17 : x\\par \r\n\\par }");
}

}  // namespace
}  // namespace vesk
