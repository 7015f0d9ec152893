// Feeds arbitrary bytes to the RTF reader: a document from anywhere must never make it fail,
// read outside the text or give text that is not UTF-8. Changing the font size must not change
// the text that is shown.
#include "reports/RtfReader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

bool IsUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        std::size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

std::vector<std::string> Texts(const std::vector<vesk::RtfParagraph>& paragraphs) {
    std::vector<std::string> texts;
    for (const vesk::RtfParagraph& paragraph : paragraphs) {
        texts.push_back(paragraph.Text());
        if (!IsUtf8(texts.back())) __builtin_trap();
        for (const vesk::RtfRun& run : paragraph.runs)
            if (run.text.empty() || run.halfPoints <= 0) __builtin_trap();
    }
    return texts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string rtf(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> shown = Texts(vesk::ReadRtf(rtf));
    const std::string printed = vesk::ReplaceFontSize(rtf, 17, 24);
    if (printed.size() != rtf.size()) __builtin_trap();
    if (Texts(vesk::ReadRtf(printed)) != shown) __builtin_trap();
    return 0;
}
