/*
 * Makes random page tokens from the system's random source and compares tokens without stopping at
 * the first difference.
 */
#include "share/Tokens.h"

#include "engine/PlayerToken.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <stdexcept>

namespace vesk {

namespace {

constexpr std::size_t kTokenBytes = 16;
// 16 bytes are 128 bits; 22 characters of six bits have room for 132.
static_assert(kTokenBytes * 8 <= kPlayerTokenLength * 6, "a token holds all its random bits");

}  // namespace

std::string NewToken() {
    std::array<unsigned char, kTokenBytes> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        // A signal interrupted the call before it gave any bytes, so it is tried again; a short
        // read just continues at filled.
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) throw std::runtime_error("the system gives no random numbers");
        filled += static_cast<std::size_t>(got);
    }
    // Six bits a character, most significant first; the last character holds the last two bits.
    std::string token;
    unsigned int buffer = 0;
    int bits = 0;
    for (const unsigned char byte : bytes) {
        buffer = (buffer << 8) | byte;
        bits += 8;
        // Bytes FF 00 give index 63 with two bits left over, then index 48 with four left.
        while (bits >= 6) {
            bits -= 6;
            token += kPlayerTokenAlphabet[(buffer >> bits) & 0x3F];
        }
    }
    // 128 bits fill 21 characters and leave two, moved up four places here.
    if (bits > 0) token += kPlayerTokenAlphabet[(buffer << (6 - bits)) & 0x3F];
    return token;
}

bool SameToken(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

}  // namespace vesk
