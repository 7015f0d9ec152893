/*
 * Checks the small text helpers on plain values, mostly at their edges: empty strings, missing
 * words and counts around one.
 */
#include "engine/Text.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

TEST(Text, NthWordSplitsAtRunsOfBlanks) {
    // Words count from 1, and 0 gives the whole text. A leading blank makes word 1 empty, so "5"
    // in " 5 3" is word 2. Commas do not split.
    const struct {
        const char* text;
        int n;
        const char* word;
    } cases[] = {{"a  b", 2, "b"},         {"a", 2, ""},  {"a b c", 3, "c"}, {" 5 3", 1, ""},
                 {" 5 3", 2, "5"},         {"", 1, ""},   {"abc", 0, "abc"}, {"a ", 2, ""},
                 {"-20 2,0 1,", 2, "2,0"}, {"x y", 5, ""}};
    for (const auto& c : cases) EXPECT_EQ(NthWord(c.text, c.n), c.word) << c.text << " #" << c.n;
}

TEST(Text, SmallHelpers) {
    EXPECT_EQ(JoinList("", "x"), "x");
    EXPECT_EQ(JoinList("a", "b"), "a, b");
    // Only an empty first part drops the separator.
    EXPECT_EQ(JoinList("a", ""), "a, ");
    EXPECT_EQ(StripPlus("+5"), "5");
    EXPECT_EQ(StripPlus("-5"), "-5");
    EXPECT_EQ(StripPlus(""), "");
    EXPECT_EQ(RoundsWord(1), "rnd");
    EXPECT_EQ(RoundsWord(0), "rnds");
    EXPECT_EQ(RoundsWord(-1), "rnds");
    EXPECT_EQ(RoundsWord(2), "rnds");
    EXPECT_EQ(FileTitle("C:\\games\\fight.txt"), "fight.txt");
    EXPECT_EQ(FileTitle("fight.txt"), "fight.txt");
    EXPECT_EQ(FileTitle("/home/gm/fight.txt"), "fight.txt");
}

}  // namespace
}  // namespace vesk
