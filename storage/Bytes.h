#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace vesk {

// The journal's payloads in bytes: whole numbers as variable-length zigzag numbers (a small one in
// one byte, whatever its sign) and texts as their length and their bytes.
class ByteWriter {
public:
    explicit ByteWriter(std::string& out) : out_(out) {}

    void Number(long long value) {
        auto bits =
            (static_cast<unsigned long long>(value) << 1) ^ static_cast<unsigned long long>(value >> 63);
        while (bits >= 0x80) {
            out_ += static_cast<char>((bits & 0x7F) | 0x80);
            bits >>= 7;
        }
        out_ += static_cast<char>(bits);
    }
    void Text(std::string_view text) {
        Number(static_cast<long long>(text.size()));
        out_ += text;
    }

private:
    std::string& out_;
};

// Reads what a ByteWriter wrote. Bytes that end early or hold a number too long make it fail, and
// from then on every read gives 0 or "": the caller asks ok() once at the end.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    bool AtEnd() const { return bytes_.empty(); }
    void Fail() { ok_ = false; }

    long long Number() {
        unsigned long long bits = 0;
        for (int shift = 0; ok_; shift += 7) {
            if (bytes_.empty() || shift > 63) break;
            const auto byte = static_cast<unsigned char>(bytes_.front());
            bytes_.remove_prefix(1);
            bits |= static_cast<unsigned long long>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0)
                return static_cast<long long>(bits >> 1) ^ -static_cast<long long>(bits & 1);
        }
        ok_ = false;
        return 0;
    }
    // A number that must fit T and lie within [low, high]; anything else fails the read.
    template <std::integral T>
    T Number(long long low = std::numeric_limits<T>::min(), long long high = std::numeric_limits<T>::max()) {
        const long long value = Number();
        if (value < low || value > high) ok_ = false;
        return ok_ ? static_cast<T>(value) : T{};
    }
    std::string Text() {
        const auto size = static_cast<unsigned long long>(Number());
        if (!ok_ || size > bytes_.size()) {
            ok_ = false;
            return {};
        }
        std::string text(bytes_.substr(0, size));
        bytes_.remove_prefix(size);
        return text;
    }

private:
    std::string_view bytes_;
    bool ok_ = true;
};

}  // namespace vesk
