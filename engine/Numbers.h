#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk {

// The value of a text's leading number: optional blanks, a sign, digits, a decimal part and an
// exponent. A text that does not begin with a number reads 0, so an empty box or a lone sign is 0.
double LeadingNumber(std::string_view text);

// Rounds to the nearest whole number, halves to the even neighbour. Saturates at the ends of
// long long, so that no input is undefined.
long long RoundHalfEven(double value);

// a + b, stopping at the ends of long long instead of wrapping: amounts and rounds of a
// hand-edited effect list can be anything a long long holds.
long long SaturatingAdd(long long a, long long b);

// Brings a value into the 16-bit range of the record fields, clamping to the nearest end.
std::int16_t ClampToInt16(long long value);
std::int16_t ClampToInt16(double value);

// LeadingNumber, rounded and clamped: how a number box or a record text is stored.
std::int16_t ReadInt16(std::string_view text);

// value / divisor rounded down (towards minus infinity, where C++ rounds towards 0); divisor
// is not 0.
long long FloorDiv(long long value, long long divisor);

// Whether text is one or more of the digits 0 to 9 and nothing else: no sign, blank or point.
bool AllDigits(std::string_view text);

// Plain decimal, "-" when negative.
std::string Decimal(long long value);

// Decimal, appended to out: for texts made after every command, without a string of their own.
void AppendDecimal(std::string& out, long long value);
// Plain decimal with a "+" before a positive value, as bonuses are shown for editing.
std::string SignedDecimal(long long value);

}  // namespace vesk
