#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vesk {

// The start of a UTF-8 text, at most `characters` characters with "…" as the last where it was
// cut, never inside a character: for the places that name something and need not hold all of it.
inline std::string CutToCharacters(std::string_view text, std::size_t characters) {
    const auto inside = [&](std::size_t at) {
        return (static_cast<unsigned char>(text[at]) & 0xC0u) == 0x80u;
    };
    std::size_t counted = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (inside(at) || ++counted < characters) continue;
        // The last character that fits: kept when it ends the text, else the ellipsis instead.
        std::size_t next = at + 1;
        while (next < text.size() && inside(next)) ++next;
        if (next < text.size()) return std::string(text.substr(0, at)) + "\u2026";
        break;
    }
    return std::string(text);
}

// The most characters of a text that any view shows, in a line or in a tooltip. A view that holds
// a longer text as its ShownStart (that many characters and "…") shows exactly what the whole
// would show, and a name of a megabyte is not copied into every view at every refresh.
inline constexpr std::size_t kShownCharacters = 3000;
inline void AssignShownStart(std::string& out, const std::string& text) {
    if (text.size() <= kShownCharacters)
        out = text;  // keeps out's storage
    else
        out = CutToCharacters(text, kShownCharacters + 1);
}
inline std::string ShownStart(const std::string& text) {
    std::string shown;
    AssignShownStart(shown, text);
    return shown;
}

}  // namespace vesk
