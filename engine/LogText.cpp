#include "engine/LogText.h"

#include "engine/Numbers.h"
#include "engine/TextCut.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace vesk {

namespace {

// Decodes one UTF-8 sequence at text[i]; a malformed byte stands for itself (as Windows-1252
// would read it) so that no input is lost.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    int length = 0;
    char32_t code = 0;
    if (byte >= 0xF0 && byte <= 0xF4) {
        length = 4;
        code = byte & 0x07u;
    } else if (byte >= 0xE0) {
        length = 3;
        code = byte & 0x0Fu;
    } else if (byte >= 0xC2 && byte < 0xE0) {
        length = 2;
        code = byte & 0x1Fu;
    }
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return byte;
    }
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        if ((next & 0xC0u) != 0x80u) {
            ++i;
            return byte;
        }
        code = (code << 6) | (next & 0x3Fu);
    }
    i += static_cast<std::size_t>(length);
    return code;
}

void AppendUnicodeEscape(std::string& out, char32_t unit) {
    // RTF writes \uN with N as a signed 16-bit number, followed by a fallback character.
    const auto value = static_cast<long long>(unit > 0x7FFF ? static_cast<long long>(unit) - 0x10000 : unit);
    out += "\\u" + Decimal(value) + "?";
}

// The bytes that cannot go into RTF as they are: the three of its syntax and everything past ASCII.
constexpr std::array<bool, 256> kNeedsEscape = [] {
    std::array<bool, 256> table{};
    for (std::size_t byte = 0x80; byte < table.size(); ++byte) table[byte] = true;
    table['\\'] = table['{'] = table['}'] = true;
    return table;
}();

// Whether eight bytes at once hold none that needs escaping: no byte past ASCII, and none of the
// three of RTF's syntax (a byte equal to b shows as a zero byte of word ^ b).
bool PlainWord(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    const auto holds = [&](unsigned char b) {
        const std::uint64_t v = word ^ (kOnes * b);
        return ((v - kOnes) & ~v & kHigh) != 0;
    };
    return (word & kHigh) == 0 && !holds('\\') && !holds('{') && !holds('}');
}

}  // namespace

std::string LogName(const std::string& name) {
    return name.size() <= kLogNameCharacters ? name : CutToCharacters(name, kLogNameCharacters);
}

std::string EscapeLogText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendEscaped(out, text);
    return out;
}

void AppendEscaped(std::string& out, std::string_view text) {
    // Runs of plain ASCII, the whole text as a rule, go in at once.
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::uint64_t word = 0;
        if (i + sizeof word <= text.size()) {
            std::memcpy(&word, text.data() + i, sizeof word);
            if (PlainWord(word)) {
                i += sizeof word;
                continue;
            }
        }
        const char c = text[i];
        if (!kNeedsEscape[static_cast<unsigned char>(c)]) {
            ++i;
            continue;
        }
        out.append(text, run, i - run);
        if (static_cast<unsigned char>(c) < 0x80) {
            out += '\\';
            out += c;
            ++i;
        } else {
            const char32_t code = DecodeUtf8(text, i);
            if (code > 0xFFFF) {
                const char32_t v = code - 0x10000;
                AppendUnicodeEscape(out, 0xD800 + (v >> 10));
                AppendUnicodeEscape(out, 0xDC00 + (v & 0x3FF));
            } else {
                AppendUnicodeEscape(out, code);
            }
        }
        run = i;
    }
    out.append(text, run, text.size() - run);
}

LogLine& LogLine::Assign(std::string_view text) {
    rtf_.clear();
    AppendEscaped(rtf_, text);
    return *this;
}

LogLine& LogLine::Append(std::string_view text) {
    AppendEscaped(rtf_, text);
    return *this;
}

LogLine& LogLine::Append(long long number) {
    // Digits and a minus sign need no escaping.
    std::array<char, 24> digits{};
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    rtf_.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
    return *this;
}

LogLine LogLine::Bold(std::string_view text) {
    LogLine line;
    line.rtf_ = "\\b " + EscapeLogText(text) + "\\plain\\f2\\fs17";
    return line;
}

LogLine JoinPhrases(const LogLine& list, const LogLine& phrase) {
    return list.empty() ? phrase : list + ", " + phrase;
}

}  // namespace vesk
