#pragma once

#include <string>
#include <string_view>

namespace vesk {

// True when bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// Windows-1252 text converted to UTF-8; the five unassigned bytes keep their C1 code points.
std::string Windows1252ToUtf8(std::string_view bytes);

// One text item of a file as UTF-8: an item that is valid UTF-8 is kept as it is, any other is
// read as Windows-1252 (what older Windows tools wrote).
std::string DecodeTextItem(std::string_view bytes);

}  // namespace vesk
