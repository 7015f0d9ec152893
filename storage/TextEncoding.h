#pragma once

#include <string>
#include <string_view>

namespace vesk {

// True when bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// Windows-1252 text converted to UTF-8; the five unassigned bytes keep their C1 code points.
std::string Windows1252ToUtf8(std::string_view bytes);

// The text of a file as UTF-8: a leading byte order mark dropped, a file that is not UTF-8 read
// as Windows-1252 (what older Windows tools wrote).
std::string DecodeFileText(std::string_view bytes);

}  // namespace vesk
