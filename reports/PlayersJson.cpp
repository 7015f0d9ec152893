/*
 * Writes the players' view and a player's card as JSON text. Every free text passes through
 * AppendString, which escapes it, replaces bytes that are not UTF-8 and cuts it at a limit, while
 * the keys and fixed words are appended as they are. The functions for the view append to one
 * shared string in the order of the output, so their calls must keep that order and set the commas
 * themselves.
 */
#include "reports/PlayersJson.h"

#include "engine/PlayerCard.h"
#include "engine/PlayerView.h"

#include <algorithm>
#include <vector>

namespace vesk {

namespace {

// The length of the UTF-8 character that starts text, 0 when it does not start one.
std::size_t CharacterLength(std::string_view text) {
    // The cast matters: as a signed char, a byte from 0x80 up would be negative and fail the range
    // tests. The caller must pass a text that is not empty, since the first byte is read at once.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned int low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    // The size is tested first, so that the second byte is not read past the end of a text cut
    // short.
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

void AppendEscaped(std::string& out, char c) {
    static const char hex[] = "0123456789abcdef";
    switch (c) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            break;
    }
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20) {
        out += "\\u00";
        out += hex[byte >> 4];
        out += hex[byte & 0xF];
    } else {
        out += c;
    }
}

const char* Bool(bool value) {
    return value ? "true" : "false";
}

// The whole view is written into one text as it goes: a refresh serialises it for every change.
void AppendString(std::string& out, std::string_view text, std::size_t maxBytes = kJsonTextLimit) {
    out += '"';
    std::size_t taken = 0;
    while (!text.empty()) {
        // Most names are plain ASCII: a run of it goes over whole.
        std::size_t run = 0;
        // The limit counts bytes of the input, not of the output: escapes, replacement characters
        // and the closing ellipsis are not charged against it.
        while (run < text.size() && taken + run < maxBytes) {
            const auto byte = static_cast<unsigned char>(text[run]);
            if (byte < 0x20 || byte >= 0x80 || byte == '"' || byte == '\\') break;
            ++run;
        }
        out.append(text.substr(0, run));
        taken += run;
        text.remove_prefix(run);
        // A text that ends exactly at the limit stops here and gets no ellipsis. CharacterLength
        // below also needs at least one byte.
        if (text.empty()) break;
        const std::size_t length = CharacterLength(text);
        const std::size_t size = length == 0 ? 1 : length;
        // With a limit of 4, "abc" followed by a two-byte character gives 3 + 2 > 4, so the output
        // is "abc" and the ellipsis; the character is never split.
        if (taken + size > maxBytes) {
            out += "\u2026";
            break;
        }
        taken += size;
        if (length == 0)
            out += "\uFFFD";
        else if (length == 1)
            AppendEscaped(out, text[0]);
        else
            out.append(text.substr(0, length));
        // A malformed byte is dropped alone, so reading picks up again at the very next byte.
        text.remove_prefix(size);
    }
    out += '"';
}

void AppendLine(std::string& out, const PlayerLine& line) {
    out += "{\"text\":";
    AppendString(out, line.text);
    out += ",\"phase\":";
    AppendString(out, line.phase);
    out += ",\"combatant\":";
    out += Bool(line.combatant);
    // These three keys are written only for a combatant; a reader of the JSON must not expect them
    // on other lines.
    if (line.combatant) {
        out += ",\"condition\":\"";
        // Appended without escaping, so the condition words must hold no quote, backslash or
        // control character.
        out += ConditionWord(line.condition);
        out += "\",\"stunned\":";
        out += Bool(line.stunned);
        out += ",\"mustParry\":";
        out += Bool(line.mustParry);
    }
    out += '}';
}

void AppendLines(std::string& out, const std::vector<PlayerLine>& lines) {
    out += '[';
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += ',';
        AppendLine(out, lines[i]);
    }
    out += ']';
}

}  // namespace

std::string JsonString(std::string_view text, std::size_t maxBytes) {
    std::string out;
    // Room for the text and its two quotes. Escapes may need more, and then the string grows.
    out.reserve(std::min(text.size(), maxBytes) + 2);
    AppendString(out, text, maxBytes);
    return out;
}

std::string PlayerViewJson(const PlayerView& view) {
    std::string out;
    out.reserve(128 + 96 * (view.next.size() + view.combatants.size()));
    out += "{\"running\":";
    out += Bool(view.running);
    out += ",\"round\":";
    out += std::to_string(view.round);
    out += ",\"heading\":";
    AppendString(out, view.heading);
    out += ",\"now\":";
    AppendString(out, view.now);
    out += ",\"nowIsCombatant\":";
    out += Bool(view.nowIsCombatant);
    out += ",\"next\":";
    AppendLines(out, view.next);
    out += ",\"combatants\":";
    AppendLines(out, view.combatants);
    out += '}';
    return out;
}

std::string PlayerCardJson(const PlayerCard& card) {
    if (!card.shown) return "{\"shown\":false}";
    std::string lines = "[";
    for (const PlayerCardLine& line : card.lines) {
        // The text starts as "[", so a length above 1 means that a line is already there and a
        // comma is due.
        if (lines.size() > 1) lines += ',';
        lines += "{\"label\":" + JsonString(line.label) + ",\"value\":" + JsonString(line.value) + "}";
    }
    return "{\"shown\":true,\"name\":" + JsonString(card.name) + ",\"lines\":" + lines + "]}";
}

}  // namespace vesk
