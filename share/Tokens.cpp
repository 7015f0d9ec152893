#include "share/Tokens.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <stdexcept>

namespace vesk {

namespace {

constexpr std::size_t kTokenBytes = 16;
constexpr std::size_t kTokenLength = 22;  // 128 bits in six-bit characters
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

}  // namespace

std::string NewToken() {
    std::array<unsigned char, kTokenBytes> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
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
        while (bits >= 6) {
            bits -= 6;
            token += kAlphabet[(buffer >> bits) & 0x3F];
        }
    }
    if (bits > 0) token += kAlphabet[(buffer << (6 - bits)) & 0x3F];
    return token;
}

bool IsToken(std::string_view text) {
    return text.size() == kTokenLength && text.find_first_not_of(kAlphabet) == std::string_view::npos;
}

bool SameToken(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

}  // namespace vesk
