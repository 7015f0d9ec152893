/*
 * Checks the dice rules with scripted rolls, and the real generator for range and evenness. The
 * scripted tests feed each case its rolls in order and compare the total, initiative, percentage
 * or penalty with a worked value. The tables sit on the edges of the bands, where a wrong
 * comparison would show.
 */
#include "engine/Battle.h"
#include "engine/Dice.h"
#include "support/ScriptedDice.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

namespace vesk {
namespace {

using test::ScriptedDice;

// A first roll of 96 or more adds further rolls for as long as they are 96 or more: 98 + 96 + 2 =
// 196. A first roll of 5 or less subtracts instead, with the same chaining: 3 - 97 - 12 = -106.
// Mode high ignores the low end and low ignores the high end, while an unknown mode still opens
// upwards.
TEST(Dice, OpenEndedRollFollowsItsModes) {
    const struct {
        const char* mode;
        std::vector<int> rolls;
        int result;
    } cases[] = {
        {"open", {3, 45}, -42},     {"open", {3, 97, 12}, -106},  {"open", {98, 40}, 138},
        {"open", {98, 96, 2}, 196}, {"open", {50}, 50},           {"high", {3}, 3},
        {"low", {98}, 98},          {"open", {5, 1}, 4},          {"open", {6}, 6},
        {"high", {96, 1}, 97},      {"open", {95}, 95},           {"open", {99, 100, 97, 3}, 299},
        {"low", {2, 50}, -48},      {"whatever", {100, 10}, 110},
    };
    for (const auto& c : cases) {
        ScriptedDice dice;
        for (int roll : c.rolls) dice.Add(roll);
        EXPECT_EQ(OpenEndedRoll(dice, c.mode), c.result) << c.mode << " " << c.rolls.front();
        // No roll may be left over, which shows that the chain went on exactly as long as it
        // should.
        EXPECT_EQ(dice.Remaining(), 0u);
    }
}

// A tenth of the open-ended roll, rounded up: 11 gives 2 and 101 gives 11. Below zero, up means
// towards zero, so 3 - 45 = -42 gives -4.
TEST(Dice, InitiativeRollScalesTheOpenRoll) {
    const struct {
        std::vector<int> rolls;
        int initiative;
    } cases[] = {{{6}, 1},      {{10}, 1},   {{11}, 2},      {{100, 1}, 11},   {{95}, 10},
                 {{3, 45}, -4}, {{5, 5}, 0}, {{98, 40}, 14}, {{98, 96, 2}, 20}};
    for (const auto& c : cases) {
        ScriptedDice dice;
        for (int roll : c.rolls) dice.Add(roll);
        EXPECT_EQ(InitiativeRoll(dice), c.initiative) << c.rolls.front();
    }
}

TEST(Dice, MoveResultPercentBands) {
    // Rolls come in pairs, the lowest and highest tried in each band: 26 and 40 both give 20
    // percent, 41 starts the next. Both tables must keep the same length, as one index reads both.
    const int rolls[] = {-50, 25, 26, 40, 41,  55,  56,  65,  66,  75,  76,  80,  81,
                         85,  86, 90, 91, 100, 101, 110, 111, 130, 131, 160, 161, 999};
    const int percents[] = {10, 10, 20, 20, 30, 30, 40, 40,  50,  50,  60,  60,  70,
                            70, 80, 80, 90, 90, 95, 95, 100, 100, 110, 110, 120, 120};
    for (std::size_t i = 0; i < std::size(rolls); ++i)
        EXPECT_EQ(MoveResultPercent(rolls[i]), percents[i]) << rolls[i];
}

// Half of the full hits still costs 20, and 6 of 10 costs 10. Below zero the penalty is -100
// whatever the full hits are. Full hits of 0 must also give an answer.
TEST(Dice, HitsPenaltyByShareOfFullHits) {
    const struct {
        int cur, opt, penalty;
    } cases[] = {{2, 10, -30}, {3, 10, -20},   {5, 10, -20},  {6, 10, -10}, {7, 10, -10}, {8, 10, 0},
                 {0, 10, -30}, {-1, 10, -100}, {-1, 0, -100}, {0, 0, -30},  {1, 0, 0},    {32767, 32767, 0}};
    for (const auto& c : cases) {
        Battle battle;
        battle.CombatantCount = 1;
        battle.combatant(1).CurHp = static_cast<std::int16_t>(c.cur);
        battle.combatant(1).OptHp = static_cast<std::int16_t>(c.opt);
        EXPECT_EQ(HitsPenalty(battle, 1), c.penalty) << c.cur << " of " << c.opt;
    }
}

TEST(Dice, RealDiceCoverTheWholeRange) {
    RandomDice dice;
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        const int roll = dice.Percentile();
        ASSERT_GE(roll, 1);
        ASSERT_LE(roll, 100);
        seen.insert(roll);
    }
    // With 20,000 rolls, missing one of 100 equally likely faces is practically impossible.
    EXPECT_EQ(seen.size(), 100u);
    RandomDice a, b;
    std::vector<int> first, second;
    for (int i = 0; i < 20; ++i) {
        first.push_back(a.Percentile());
        second.push_back(b.Percentile());
    }
    EXPECT_NE(first, second);  // seeded differently

    // Every face equally often: 100,000 rolls of fixed seeds put each face within 15% of 1,000,
    // nearly five standard deviations, where a skewed mapping of the draws would not.
    for (std::uint64_t seed : {1ULL, 20261222ULL, 0xFFFFFFFFFFFFFFFFULL}) {
        RandomDice seeded(seed);
        // Slot 0 stays unused so that a face from 1 to 100 is its own index.
        std::array<int, 101> counts{};
        for (int i = 0; i < 100000; ++i) ++counts[static_cast<std::size_t>(seeded.Percentile())];
        for (int face = 1; face <= 100; ++face) {
            EXPECT_GT(counts[static_cast<std::size_t>(face)], 850) << face;
            EXPECT_LT(counts[static_cast<std::size_t>(face)], 1150) << face;
        }
    }
}

}  // namespace
}  // namespace vesk
