/*
 * Pins how texts become numbers and numbers become texts: reading a leading number, rounding,
 * clamping into sixteen bits, dividing downwards, recognising digits and writing signs. The
 * helpers are called with plain values, so no battle is set up.
 */
#include "engine/Numbers.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// Reading stops where the number can no longer go on: "3,4" gives 3, "0x10" gives 0, and "5e+"
// gives 5 because no digit follows the exponent. A text with no number at its start gives 0.
TEST(Numbers, LeadingNumberReadsTheTextsLeadingNumber) {
    const struct {
        const char* text;
        double value;
    } cases[] = {{"", 0},       {"-", 0},      {"+", 0},         {"abc", 0}, {"12", 12},
                 {"12abc", 12}, {"  7", 7},    {"-3", -3},       {"+4", 4},  {"2.5", 2.5},
                 {".5", 0.5},   {"1e3", 1000}, {"1.5E-1", 0.15}, {"5e", 5},  {"5e+", 5},
                 {"3,4", 3},    {"1 2", 1},    {"-.", 0},        {"0x10", 0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << '"' << c.text << '"';
}

// A half goes to the even side, so 1.5 and 2.5 both give 2, while 2.51 is past the half and gives
// 3.
TEST(Numbers, RoundingTakesHalvesToTheEvenNeighbour) {
    const struct {
        double value;
        long long rounded;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {2.51, 3}, {-2.6, -3}};
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
}

// A value out of range becomes the nearer limit, even "1e400", which no double can hold. "7.5" is
// rounded, not cut, to 8.
TEST(Numbers, StoredValuesAreClampedIntoSixteenBits) {
    EXPECT_EQ(ReadInt16("32767"), 32767);
    EXPECT_EQ(ReadInt16("32768"), 32767);
    EXPECT_EQ(ReadInt16("99999999999999999999"), 32767);
    EXPECT_EQ(ReadInt16("-32768"), -32768);
    EXPECT_EQ(ReadInt16("-40000"), -32768);
    EXPECT_EQ(ReadInt16("1e400"), 32767);
    EXPECT_EQ(ReadInt16("-1e400"), -32768);
    EXPECT_EQ(ReadInt16("7.5"), 8);
    EXPECT_EQ(ClampToInt16(70000LL), 32767);
}

// The built-in division cuts towards zero and would give -1 for -51/50; here it is -2.
TEST(Numbers, FloorDivRoundsDownOnBothSidesOfZero) {
    const struct {
        long long value, divisor, quotient;
    } cases[] = {{125, 50, 2},  {100, 50, 2},    {0, 50, 0},  {-1, 50, -1}, {-50, 50, -1},
                 {-51, 50, -2}, {-125, 10, -13}, {7, -2, -4}, {-7, -2, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(FloorDiv(c.value, c.divisor), c.quotient) << c.value << "/" << c.divisor;
}

// Length is no bar, so a text that passes may still be too big for an integer. The empty text does
// not pass.
TEST(Numbers, AllDigitsTakesDigitsAloneAndNothingElse) {
    for (const char* text : {"0", "7", "0012", "99999999999999999999"}) EXPECT_TRUE(AllDigits(text)) << text;
    for (const char* text : {"", "-1", "+1", " 1", "1 ", "1.5", "1e3", "\\par"})
        EXPECT_FALSE(AllDigits(text)) << text;
}

TEST(Numbers, DecimalWritesSignsAsShown) {
    EXPECT_EQ(Decimal(-5), "-5");
    EXPECT_EQ(Decimal(0), "0");
    EXPECT_EQ(SignedDecimal(5), "+5");
    EXPECT_EQ(SignedDecimal(0), "0");
    EXPECT_EQ(SignedDecimal(-5), "-5");
}

}  // namespace
}  // namespace vesk
