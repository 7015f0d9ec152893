#pragma once

#include <cstddef>
#include <string_view>

namespace vesk {

// The secret of a link to the players' page: 128 random bits as 22 characters of URL-safe base64.
inline constexpr std::size_t kPlayerTokenLength = 22;
inline constexpr std::string_view kPlayerTokenAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Whether text has a token's form: what a side file or the settings may offer as one.
inline bool IsPlayerToken(std::string_view text) {
    return text.size() == kPlayerTokenLength &&
           text.find_first_not_of(kPlayerTokenAlphabet) == std::string_view::npos;
}

}  // namespace vesk
