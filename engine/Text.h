#pragma once

#include <string>
#include <string_view>

namespace vesk {

// The n-th word, words being separated by runs of blanks; "" when there is none.
std::string NthWord(std::string_view text, int n);
// text + ", " + piece, or piece alone when text is empty.
std::string JoinList(std::string_view text, std::string_view piece);
// The text without a leading "+".
std::string StripPlus(std::string_view text);
// "rnd" for exactly 1, "rnds" otherwise.
std::string RoundsWord(long long n);
// The part of a path after its last backslash (or slash, on systems that use it).
std::string FileTitle(std::string_view path);

}  // namespace vesk
