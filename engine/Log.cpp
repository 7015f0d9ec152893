#include "engine/Log.h"

#include "engine/Battle.h"
#include "engine/Context.h"
#include "engine/Numbers.h"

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

}  // namespace

std::string EscapeLogText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += c;
            ++i;
        } else if (static_cast<unsigned char>(c) < 0x80) {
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
    }
    return out;
}

LogLine LogLine::Bold(std::string_view text) {
    LogLine line;
    line.rtf_ = "\\b " + EscapeLogText(text) + "\\plain\\f2\\fs17";
    return line;
}

LogLine JoinPhrases(const LogLine& list, const LogLine& phrase) {
    return list.empty() ? phrase : list + ", " + phrase;
}

void AppendLog(Context& context, const LogLine& line) {
    BattleState& state = context.battle.State;
    state.LogText.Append((LogLine::Bold(Decimal(state.Phase)) + " : " + line).Paragraph());
}

void AppendLogDetail(Context& context, const LogLine& line) {
    context.battle.State.LogText.Append(("  " + line).Paragraph());
}

void StartBattleLog(Context& context) {
    context.battle.State.LogText.Replace(LogLine::Bold("Battle begun!").Paragraph());
}

void ClearLog(Context& context) {
    BattleState& state = context.battle.State;
    state.LogText.Replace(LogLine::Bold("Log cleared on phase " + Decimal(state.Phase) + ".").Paragraph());
}

}  // namespace vesk
