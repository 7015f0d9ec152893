/*
 * Checks the text form in which must-parry and bonus effects are kept: entries of an amount, a
 * blank, the rounds and a closing comma, sorted by amount. The tests find, insert, merge, count
 * down and describe entries by their place in the text, then repeat this on lists that break the
 * form.
 */
#include "engine/Battle.h"
#include "engine/EffectList.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

// Entry numbers and positions both start at 1: the first entry takes six characters, so the second
// starts at 7. A missing entry gives 0, but an empty list gives 1, where a first entry would go.
TEST(EffectList, EntriesAreFoundByNumber) {
    EXPECT_EQ(EntryStart("-20 2,0 1,", 1), 1);
    EXPECT_EQ(EntryStart("-20 2,0 1,", 2), 7);
    EXPECT_EQ(EntryStart("-20 2,0 1,", 3), 0);
    EXPECT_EQ(EntryStart("", 1), 1);
    EXPECT_EQ(NthEntry("-20 2,0 1,", 1), "-20 2,");
    EXPECT_EQ(NthEntry("-20 2,0 1,", 2), "0 1,");
    EXPECT_EQ(NthEntry("-20 2,0 1,", 3), "");
    EXPECT_EQ(NthEntry("", 1), "");
    // The rounds come before the amount in the call, the reverse of the text. False inserts ahead
    // of entry 2, true replaces it.
    EXPECT_EQ(PutEntry("-20 2,0 1,", 2, 4, -5, false), "-20 2,-5 4,0 1,");
    EXPECT_EQ(PutEntry("-20 2,0 1,", 2, 4, 0, true), "-20 2,0 4,");
}

// Equal amounts add up their rounds, so -10 for 2 and 3 more becomes -10 for 5. Any other amount
// goes in ascending order, even with 0 rounds.
TEST(EffectList, AddingKeepsAmountOrderAndMergesEqualAmounts) {
    const struct {
        const char* before;
        int rounds;
        int amount;
        const char* after;
    } cases[] = {
        {"", 3, 10, "10 3,"},
        {"-20 1,0 3,", 2, -10, "-20 1,-10 2,0 3,"},
        {"-20 1,-10 2,0 3,", 1, 0, "-20 1,-10 2,0 4,"},
        {"-20 1,-10 2,0 4,", 2, 5, "-20 1,-10 2,0 4,5 2,"},
        {"-20 1,-10 2,0 4,5 2,", 1, -30, "-30 1,-20 1,-10 2,0 4,5 2,"},
        {"-10 2,", 3, -10, "-10 5,"},
        {"5 1,", 0, 7, "5 1,7 0,"},
    };
    for (const auto& c : cases) EXPECT_EQ(AddEffect(c.before, c.rounds, c.amount), c.after) << c.before;

    Battle battle;
    battle.CombatantCount = 1;
    AddMustParry(battle, 1, 2, -10);
    AddMustParry(battle, 1, 3, -10);
    AddBonusPenalty(battle, 1, 1, 15);
    EXPECT_EQ(battle.combatant(1).MustParry, "-10 5,");
    EXPECT_EQ(battle.combatant(1).BonusPenalty, "15 1,");
}

// An entry goes only when its count was exactly 1. One already at 0 or below stays and counts
// further down.
TEST(EffectList, CountDownTakesOneRoundOffTheFirstEntry) {
    const struct {
        const char* before;
        const char* after;
    } cases[] = {{"-20 2,0 1,", "-20 1,0 1,"},
                 {"-20 1,0 1,", "0 1,"},
                 {"0 1,", ""},
                 {"5 3,", "5 2,"},
                 {"5 1,", ""},
                 {"-10 2,5 1,", "-10 1,5 1,"},
                 {"3 0,", "3 -1,"},
                 {"3 -1,7 2,", "3 -2,7 2,"}};
    for (const auto& c : cases) EXPECT_EQ(CountDownEntry(c.before), c.after) << c.before;
}

TEST(EffectList, DescriptionNamesEveryEntry) {
    // An amount of 0 is left out of the text, and only a count of 1 is written as rnd.
    EXPECT_EQ(DescribeEffectList("Must parry", "-20 1,0 2,"), "Must parry @-20 for 1 rnd, Must parry 2 rnds");
    EXPECT_EQ(DescribeEffectList("Tmp Bonus/Pnlty", "15 3,"), "Tmp Bonus/Pnlty @+15 for 3 rnds");
    EXPECT_EQ(DescribeEffectList("Must parry", "0 0,"), "Must parry 0 rnds");
    EXPECT_EQ(DescribeEffectList("Must parry", ""), "");
    // A hand-edited fraction counts by its whole value: 0.4 is no bonus, and 1.5 rounds counts as 2.
    EXPECT_EQ(DescribeEffectList("Must parry", "0.4 1.5,"), "Must parry @0.4 for 1.5 rnds");
    EXPECT_EQ(FirstAmount("-20 1,0 2,"), -20);
    EXPECT_EQ(FirstAmount(""), 0);
}

TEST(EffectList, MalformedListsFromHandEditedFilesDoNotFail) {
    // A list without a blank, without a final comma, or with stray blanks.
    EXPECT_EQ(NthEntry("5", 1), "");
    EXPECT_EQ(EntryStart("-10 1,5", 2), 7);
    EXPECT_EQ(NthEntry("-10 1,5", 2), "");
    // An unfinished last entry is closed before a new one goes behind it, so no amount merges
    // into another.
    EXPECT_EQ(AddEffect("5", 2, 3), "5,3 2,");
    EXPECT_EQ(AddEffect("-10 1,5", 2, 8), "-10 1,5,8 2,");
    // Missing rounds read as 0, so counting down gives -1 and the entry stays.
    EXPECT_EQ(CountDownEntry("5"), "5 -1,");
    EXPECT_EQ(CountDownEntry("5 1"), "");
    EXPECT_EQ(DescribeEffectList("Must parry", "7,"), "Must parry @+7 for  rnds");
    // The leading blank ends the amount before any digit, so it reads as 0.
    EXPECT_EQ(FirstAmount(" 5 3,"), 0);
    // PutEntry adds no comma of its own: the new entry goes straight behind the 5.
    EXPECT_EQ(PutEntry("5", 3, 1, 1, true), "51 1,");
}

}  // namespace
}  // namespace vesk
