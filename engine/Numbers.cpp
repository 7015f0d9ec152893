/*
 * Turns text and computed values into numbers that fit their fields, and numbers back into text.
 * Text passes through LeadingNumber to a finite double, RoundHalfEven to a long long and
 * ClampToInt16 to 16 bits. Each stage saturates instead of failing, so ReadInt16 has a result for
 * every text: "70000" gives 32767.
 */
#include "engine/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace vesk {

double LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::string number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        number += text[i++];
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            number += text[i++];
            ++digits;
        }
    }
    // Digits on either side of the point count, so ".5" reads 0.5 and "5." reads 5, while "-" or
    // "." alone reads 0.
    if (digits == 0) return 0.0;
    // An exponent counts only when digits follow it: "5e" reads 5.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
        std::size_t exponentDigits = 0;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            exponent += text[j++];
            ++exponentDigits;
        }
        if (exponentDigits > 0) number += exponent;
    }
    const double value = std::strtod(number.c_str(), nullptr);
    // A huge exponent such as "1e999" makes strtod return infinity, which becomes the largest
    // finite double of the same sign.
    return std::isfinite(value)
               ? value
               : (value > 0 ? std::numeric_limits<double>::max() : std::numeric_limits<double>::lowest());
}

long long RoundHalfEven(double value) {
    if (std::isnan(value)) return 0;
    // Just under 2^63, about 9.223e18, so the cast below cannot overflow; values from here on
    // already saturate.
    constexpr double kMax = 9.2e18;
    if (value >= kMax) return std::numeric_limits<long long>::max();
    if (value <= -kMax) return std::numeric_limits<long long>::min();
    return static_cast<long long>(std::nearbyint(value));  // default rounding mode is to even
}

long long SaturatingAdd(long long a, long long b) {
    long long sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // A sum overflows only when both operands have the same sign, so the sign of b alone tells
    // which end was passed.
    return b > 0 ? std::numeric_limits<long long>::max() : std::numeric_limits<long long>::min();
}

std::int16_t ClampToInt16(long long value) {
    if (value > std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
    if (value < std::numeric_limits<std::int16_t>::min()) return std::numeric_limits<std::int16_t>::min();
    return static_cast<std::int16_t>(value);
}

std::int16_t ClampToInt16(double value) {
    return ClampToInt16(RoundHalfEven(value));
}

std::int16_t ReadInt16(std::string_view text) {
    return ClampToInt16(RoundHalfEven(LeadingNumber(text)));
}

long long FloorDiv(long long value, long long divisor) {
    const long long quotient = value / divisor;
    // Division truncates towards 0, so only an inexact negative quotient needs lowering: -7 / 2
    // gives -3 with a remainder, hence -4, while -6 / 2 stays -3.
    return value % divisor != 0 && (value < 0) != (divisor < 0) ? quotient - 1 : quotient;
}

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Decimal(long long value) {
    return std::to_string(value);
}

void AppendDecimal(std::string& out, long long value) {
    char digits[24];
    // The longest long long takes 20 characters with its sign, so the buffer suffices; to_chars
    // writes no terminator, so its end pointer bounds the append.
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

std::string SignedDecimal(long long value) {
    return value > 0 ? "+" + std::to_string(value) : std::to_string(value);
}

}  // namespace vesk
