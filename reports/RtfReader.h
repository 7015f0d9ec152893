#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

// A piece of text in one style. Text is UTF-8; a tab stands as '\t' and a line break within the
// paragraph as '\n'.
struct RtfRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = 24;  // font size in half-points, as RTF counts it

    bool operator==(const RtfRun&) const = default;
};

struct RtfParagraph {
    std::vector<RtfRun> runs;
    int leftIndentTwips = 0;

    // The text of all runs together.
    std::string Text() const;
    bool operator==(const RtfParagraph&) const = default;
};

// Reads an RTF document into paragraphs. Groups that hold no text to show (font and colour
// tables, stylesheet, document info, pictures, ignorable destinations) and unknown control
// words are skipped. Never fails: unbalanced braces and a document cut short give what was read.
// Every "\par" ends a paragraph; text after the last one forms a paragraph of its own.
std::vector<RtfParagraph> ReadRtf(std::string_view rtf);

// Told now and then how many bytes of the document have been read; false stops the reading.
using RtfProgress = std::function<bool(std::size_t read, std::size_t total)>;
// The same, for documents long enough to show how far the reading has got: nothing when
// `progress` stopped it.
std::optional<std::vector<RtfParagraph>> ReadRtf(std::string_view rtf, const RtfProgress& progress);

// The RTF text with every \fs control word of size `from` changed to size `to`. Escaped
// backslashes and other sizes (\fs170) are left alone, so names that look like RTF stay as typed.
std::string ReplaceFontSize(std::string_view rtf, int from, int to);

}  // namespace vesk
