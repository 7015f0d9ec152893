/*
 * Pins down what ScheduleNextAction changes on one combatant: the phase of the next action, the
 * lost initiatives, and the stuns or round lists that run down. Each test sets the combatant's
 * fields, queues loaded dice, makes one call and reads the same combatant back through a
 * reference. The dice have to be queued before the call, because the initiative is drawn from them
 * during it.
 */
#include "engine/Schedule.h"

#include "support/Fixture.h"
#include "support/Rolls.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using test::Fixture;
using test::InitiativeFor;

// A lost initiative and a must-parry round both go in the same call, so using up the one does not
// replace counting down the other. The entry "-20 1" had one round left and is dropped; "0 2"
// behind it keeps both rounds.
TEST(Schedule, WorkedExampleUsesALostInitiativeAndTheMustParryEntry) {
    Fixture f;
    const int row = f.AddCombatant("Orc");
    Combatant& c = f.battle.combatant(row);
    c.NextAction = 40;
    c.Delay = 5;
    c.LostInits = 2;
    c.MustParry = "-20 1,0 2,";
    c.BonusPenalty = "-10 3,";
    f.dice.Add(InitiativeFor(6));

    ScheduleNextAction(f.context, row, 8, true);

    EXPECT_EQ(c.LostInits, 1);
    EXPECT_EQ(c.MustParry, "0 2,");
    EXPECT_EQ(c.BonusPenalty, "-10 3,");
    // 40 (old value) + 5 (delay) + 8 (cost) + 6 (initiative) = 59.
    EXPECT_EQ(c.NextAction, 59);
    EXPECT_EQ(f.dice.Remaining(), 0u);
    EXPECT_TRUE(f.screen.calls.empty()) << "the command that reschedules shows the battle";
}

// The order is no-parry stuns, stuns, must-parry list, bonus list, and only the first entry of a
// list loses a round. A list emptied by this call still shields the next one: "-20 1," goes, yet
// "5 2," keeps its two rounds.
TEST(Schedule, CountsDownExactlyOneThingInOrder) {
    struct Case {
        const char* what;
        int stunNoParries, stuns, lostInits;
        const char* mustParry;
        const char* bonusPenalty;
        // False holds back the stuns and both lists, but not the lost initiatives.
        bool countDown;
        int wantNoParries, wantStuns, wantLost;
        const char* wantMustParry;
        const char* wantBonusPenalty;
    };
    const Case cases[] = {
        {"no countdown still uses a lost initiative", 1, 2, 3, "-20 2,", "5 2,", false, 1, 2, 2, "-20 2,",
         "5 2,"},
        {"no-parry stun first", 1, 2, 0, "-20 2,", "5 2,", true, 0, 2, 0, "-20 2,", "5 2,"},
        {"then a stun", 0, 2, 0, "-20 2,", "5 2,", true, 0, 1, 0, "-20 2,", "5 2,"},
        {"negative stuns count as none", -1, 0, 0, "-20 2,", "", true, -1, 0, 0, "-20 1,", ""},
        {"last must-parry round empties the list", 0, 0, 0, "-20 1,", "5 2,", true, 0, 0, 0, "", "5 2,"},
        {"bonus list runs once must parry is empty", 0, 0, 0, "", "-10 2,5 1,", true, 0, 0, 0, "",
         "-10 1,5 1,"},
        {"bonus entry with one round goes", 0, 0, 0, "", "-10 1,5 1,", true, 0, 0, 0, "", "5 1,"},
        {"a zero-round entry goes negative and stays", 0, 0, 0, "0 0,", "", true, 0, 0, 0, "0 -1,", ""},
        {"lost initiatives never go below zero", 0, 0, 0, "", "", true, 0, 0, 0, "", ""},
    };
    for (const Case& k : cases) {
        Fixture f;
        const int row = f.AddCombatant("A");
        Combatant& c = f.battle.combatant(row);
        c.StunNoParries = static_cast<std::int16_t>(k.stunNoParries);
        c.Stuns = static_cast<std::int16_t>(k.stuns);
        c.LostInits = static_cast<std::int16_t>(k.lostInits);
        c.MustParry = k.mustParry;
        c.BonusPenalty = k.bonusPenalty;
        f.dice.Add(InitiativeFor(1));
        ScheduleNextAction(f.context, row, 0, k.countDown);
        EXPECT_EQ(c.StunNoParries, k.wantNoParries) << k.what;
        EXPECT_EQ(c.Stuns, k.wantStuns) << k.what;
        EXPECT_EQ(c.LostInits, k.wantLost) << k.what;
        EXPECT_EQ(c.MustParry, k.wantMustParry) << k.what;
        EXPECT_EQ(c.BonusPenalty, k.wantBonusPenalty) << k.what;
    }
}

// The sum is held to the 16-bit range before it is stored: 32760 + 10 + 100 + 5 = 32875 becomes
// 32767.
TEST(Schedule, NextActionCountsFromTheOldValueAndStaysInRange) {
    struct Case {
        int nextAction, delay, cost, roll, want;
    };
    const Case cases[] = {
        {30, 0, -10, InitiativeFor(3), 23},         // Nothing: 7 below the old value
        {30, 4, 7, InitiativeFor(2), 43},           // an ordinary action
        {30, 0, 0, 3, 26},                          // 3 then 45 rolls -42: initiative -4
        {32760, 10, 100, InitiativeFor(5), 32767},  // clamped at the top, not wrapped
        {-32760, 0, -100, InitiativeFor(1), -32768},
    };
    for (const Case& k : cases) {
        Fixture f;
        const int row = f.AddCombatant("A");
        Combatant& c = f.battle.combatant(row);
        c.NextAction = static_cast<std::int16_t>(k.nextAction);
        c.Delay = static_cast<std::int16_t>(k.delay);
        f.dice.Add(k.roll);
        // A first roll this low draws a second die and subtracts it, so that die must be queued
        // too.
        if (k.roll < 6) f.dice.Add(45);
        ScheduleNextAction(f.context, row, k.cost, false);
        EXPECT_EQ(c.NextAction, k.want) << k.nextAction << " + " << k.cost;
    }
}

}  // namespace
}  // namespace vesk
