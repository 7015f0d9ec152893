/*
 * Checks the short text CombatantStatus gives for a combatant's condition. Each row sets hit
 * points, stuns, a penalty and the two round lists, and expects the first condition that applies:
 * out, no-parry stun, stun, must parry, then the action modifier.
 */
#include "engine/Status.h"

#include "support/Fixture.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using test::Fixture;

TEST(Status, NamesTheConditionThatMattersMost) {
    struct Case {
        int curHp, optHp, stunNoParries, stuns, penalty;
        const char* mustParry;
        const char* bonusPenalty;
        const char* want;
    };
    // The number shown is a sum: penalty -10 plus must-parry entry 30 gives +20, and must parry
    // drops a sum of 0. Without must parry the first bonus entry is added instead; 0 is then shown
    // if that list has an entry (-10 + 10), but not if it is empty (20 - 20 for wounds).
    const Case cases[] = {
        {0, 20, 1, 3, 0, "", "", "out"},
        {-5, 20, 0, 0, 0, "", "", "out"},
        {20, 20, 1, 3, 0, "", "", "stunned/no-parry"},
        {20, 20, 0, 3, 0, "-20 2,", "", "stunned"},
        {20, 20, -1, -1, 0, "", "", ""},  // negative stuns are no stun
        {20, 20, 0, 0, 0, "-20 2,", "", "must parry at -20"},
        {20, 20, 0, 0, 0, "0 1,", "", "must parry"},
        {20, 20, 0, 0, -10, "30 1,", "", "must parry at +20"},
        {20, 20, 0, 0, 0, "10 1,", "-50 2,", "must parry at +10"},  // the bonus list is hidden
        {8, 20, 0, 0, 0, "20 1,", "", "must parry"},                // hit penalty -20 cancels it
        {20, 20, 0, 0, -10, "", "10 2,", "action is at 0"},
        {20, 20, 0, 0, 0, "", "5 2,-3 1,", "action is at +5"},  // only the first entry counts
        {4, 20, 0, 0, 5, "", "", "action is at -25"},
        {8, 20, 0, 0, 20, "", "", ""},
        {20, 20, 0, 0, 0, "", "", ""},
        {20, 20, 0, 0, 15, "", "", "action is at +15"},
        {20, 20, 0, 0, 32767, "", "32767 1,", "action is at +65534"},  // no 16-bit overflow
    };
    for (const Case& k : cases) {
        Fixture f;
        const int row = f.AddCombatant("A", k.curHp, k.optHp);
        Combatant& c = f.battle.combatant(row);
        c.StunNoParries = static_cast<std::int16_t>(k.stunNoParries);
        c.Stuns = static_cast<std::int16_t>(k.stuns);
        c.Penalty = static_cast<std::int16_t>(k.penalty);
        c.MustParry = k.mustParry;
        c.BonusPenalty = k.bonusPenalty;
        // Comparing the whole combatant afterwards proves that asking for the status uses up no
        // stun or round.
        const Combatant before = c;
        EXPECT_EQ(CombatantStatus(f.battle, row), k.want)
            << "hp " << k.curHp << " mp '" << k.mustParry << "' bp '" << k.bonusPenalty << "'";
        EXPECT_EQ(c, before);
    }
}

}  // namespace
}  // namespace vesk
