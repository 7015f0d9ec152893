#pragma once

#include <string>
#include <string_view>

namespace vesk {

// The secret in every address of the players' page: 128 bits from the system's random source, as
// 22 characters of URL-safe base64. Throws std::runtime_error when the system gives no randomness.
std::string NewToken();

// a == b in a time that depends on their lengths only, so that an address tried over the network
// tells nothing of how close it came to a token.
bool SameToken(std::string_view a, std::string_view b);

}  // namespace vesk
