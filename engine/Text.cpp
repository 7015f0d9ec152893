/*
 * Small helpers that take apart and join short texts, each returning a new string that does not
 * depend on the view passed in.
 */
#include "engine/Text.h"

namespace vesk {

std::string NthWord(std::string_view text, int n) {
    std::size_t position = 0;
    for (int k = 1; k < n; ++k) {
        const std::size_t blank = text.find(' ', position);
        if (blank == std::string_view::npos) return "";
        // Skips the whole run of blanks, so word 2 of "3  -20" is "-20"; blanks at the end of the
        // text start no further word.
        position = text.find_first_not_of(' ', blank);
        if (position == std::string_view::npos) return "";
    }
    const std::size_t end = text.find(' ', position);
    return std::string(
        text.substr(position, end == std::string_view::npos ? std::string_view::npos : end - position));
}

std::string JoinList(std::string_view text, std::string_view piece) {
    if (text.empty()) return std::string(piece);
    std::string joined(text);
    joined += ", ";
    joined += piece;
    return joined;
}

std::string StripPlus(std::string_view text) {
    // Takes off one sign only: "++5" becomes "+5".
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return std::string(text);
}

std::string RoundsWord(long long n) {
    return n == 1 ? "rnd" : "rnds";
}

std::string FileTitle(std::string_view path) {
    const std::size_t last = path.find_last_of("\\/");
    // Without a separator the whole path is the title; a path that ends in one gives "".
    return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

}  // namespace vesk
