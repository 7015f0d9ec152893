/*
 * Runs the real upkeep with rolls set in advance and checks Hp, bleeding, the log text and the
 * notices. For each row the order is bleeding, clotting, healing, and then a message if the row
 * ends on the other side of consciousness. Healing is reckoned from the Hp left after bleeding,
 * and fractions are settled by a percentile roll. The tests also check that the prepared rolls are
 * used up, so a change in when dice are rolled shows even if the numbers agree.
 */
#include "engine/Upkeep.h"
#include "support/LogRtf.h"

#include "support/Fixture.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using test::Fixture;

// Holds phase 100, so a test that compares with it must set State.Phase to 100 before the upkeep.
const std::string kHeading = test::LogEntry(100, "Upkeep phase.");

TEST(Upkeep, WorkedExampleBleedsClotsAndHealsWithRandomRounding) {
    // After bleeding, 16 hits are missing and 10 percent is 1.6: one whole hit and a 60 percent
    // chance of another. A roll of 60 still gives 2, a 61 gives 1.
    for (const auto& [healRoll, healed] : {std::pair{60, 2}, std::pair{61, 1}}) {
        Fixture f;
        f.battle.State.Phase = 100;
        const int row = f.AddCombatant("Orc", 20, 30);
        Combatant& c = f.battle.combatant(row);
        c.Bleed = 6;
        c.Clot = 50;
        c.Heal = 10;
        f.dice.Add({1, healRoll});  // the clot of exactly 3 takes no extra hit even on a 1
        RunUpkeep(f.context);
        EXPECT_EQ(f.battle.State.Last_Bleeding_Phase, 100);
        EXPECT_EQ(c.CurHp, 14 + healed);
        EXPECT_EQ(c.Bleed, 3);
        EXPECT_EQ(f.battle.State.LogText.Text(), kHeading +
                                                     "  Orc bled 6 Hp, clotted 3 Hp/rnd.\\par   Orc healed " +
                                                     std::to_string(healed) + " Hp.\\par ");
        // Both rolls are gone, so clotting takes its roll even when there is no fraction to
        // settle; skipping it would hand the 1 to the healing.
        EXPECT_EQ(f.dice.Remaining(), 0u);
        EXPECT_TRUE(f.screen.calls.empty()) << "no message, and the clock's command shows the battle";
    }
}

TEST(Upkeep, WoundsTakeTheirCourse) {
    struct Case {
        const char* what;
        int curHp, optHp, bleed, clot, heal;
        // In the order they are used: clotting first, then healing. A row that does not bleed
        // takes no clotting roll, and a Heal of 0 takes no healing roll.
        std::vector<int> rolls;
        int wantHp, wantBleed;
        const char* wantLines;
        const char* wantNotice;
    };
    // Some sums behind the table: 10 percent of 2 missing hits is 0.2, so a 21 heals nothing. From
    // -2 of 20, 20 percent of 22 is 4.4, and a roll of 1 makes it 5, ending at 3. From 2 of 10,
    // bleeding 3 gives -1 and full healing adds 11, so consciousness is the same before and after
    // and no message appears. From -32768 to 32767 is 65535 hits, more than 16 bits hold, so the
    // healing must be worked out in a wider type.
    const std::vector<Case> cases = {
        {"nothing to do", 10, 20, 0, 50, 0, {}, 10, 0, "", ""},
        {"negative bleed neither bleeds nor clots", 10, 20, -2, 50, 0, {}, 10, -2, "", ""},
        {"bleeding without clotting", 10, 20, 4, 0, 0, {}, 6, 4, "  Orc bled 4 Hp.\\par ", ""},
        {"half a hit clots on a 50",
         10,
         20,
         1,
         50,
         0,
         {50},
         9,
         0,
         "  Orc bled 1 Hp, clotted 1 Hp/rnd.\\par ",
         ""},
        {"and not on a 51", 10, 20, 1, 50, 0, {51}, 9, 1, "  Orc bled 1 Hp, clotted 0 Hp/rnd.\\par ", ""},
        {"clot 100 stops the bleeding",
         10,
         20,
         7,
         100,
         0,
         {100},
         3,
         0,
         "  Orc bled 7 Hp, clotted 7 Hp/rnd.\\par ",
         ""},
        {"clotting never exceeds the bleeding",
         10,
         20,
         4,
         150,
         0,
         {1},
         6,
         0,
         "  Orc bled 4 Hp, clotted 4 Hp/rnd.\\par ",
         ""},
        {"healing stops at full hits", 19, 20, 0, 0, 100, {1}, 20, 0, "  Orc healed 1 Hp.\\par ", ""},
        {"a zero heal writes no line but rolls", 18, 20, 0, 0, 10, {21}, 18, 0, "", ""},
        {"above full hits is brought down", 33, 30, 0, 0, 10, {100}, 30, 0, "  Orc healed -3 Hp.\\par ", ""},
        {"bleeding to exactly 0 is unconscious",
         3,
         20,
         3,
         0,
         0,
         {},
         0,
         3,
         "  Orc bled 3 Hp.\\par   Orc is now unconscious.\\par ",
         "Notice: Orc is now unconscious. [VESK]"},
        {"the unconscious heal and come to",
         -2,
         20,
         0,
         0,
         20,
         {1},
         3,
         0,
         "  Orc healed 5 Hp.\\par   Orc is now conscious.\\par ",
         "Notice: Orc is now conscious. [VESK]"},
        {"the unconscious keep bleeding", -2, 20, 2, 0, 0, {}, -4, 2, "  Orc bled 2 Hp.\\par ", ""},
        {"down and up in one upkeep says nothing",
         2,
         10,
         3,
         0,
         100,
         {1},
         10,
         3,
         "  Orc bled 3 Hp.\\par   Orc healed 11 Hp.\\par ",
         ""},
        {"sums do not wrap",
         -32768,
         32767,
         0,
         0,
         100,
         {1},
         32767,
         0,
         "  Orc healed 65535 Hp.\\par   Orc is now conscious.\\par ",
         "Notice: Orc is now conscious. [VESK]"},
    };
    for (const Case& k : cases) {
        Fixture f;
        f.battle.State.Phase = 100;
        const int row = f.AddCombatant("Orc", k.curHp, k.optHp);
        Combatant& c = f.battle.combatant(row);
        c.Bleed = static_cast<std::int16_t>(k.bleed);
        c.Clot = static_cast<std::int16_t>(k.clot);
        c.Heal = static_cast<std::int16_t>(k.heal);
        for (int roll : k.rolls) f.dice.Add(roll);
        RunUpkeep(f.context);
        EXPECT_EQ(c.CurHp, k.wantHp) << k.what;
        EXPECT_EQ(c.Bleed, k.wantBleed) << k.what;
        EXPECT_EQ(f.battle.State.LogText.Text(), kHeading + k.wantLines) << k.what;
        EXPECT_EQ(f.dice.Remaining(), 0u) << k.what;
        const std::vector<std::string> notices = f.screen.CallsOf("Notice");
        // An empty wantNotice stands for no notice at all, not for one notice without text.
        EXPECT_EQ(notices, std::string(k.wantNotice).empty() ? std::vector<std::string>{}
                                                             : std::vector<std::string>{k.wantNotice})
            << k.what;
    }
}

// Each row is finished, with its message, before the next begins. Names are escaped for the log,
// which is RTF, while the notice shows them as typed.
TEST(Upkeep, RunsOverEveryRowInOrderAndEscapesNamesInTheLog) {
    Fixture f;
    f.battle.State.Phase = 100;
    f.AddCombatant("A{1}", 1, 10);
    f.AddCombatant("Quiet", 10, 10);
    f.AddCombatant("B", 0, 10);
    f.battle.combatant(1).Bleed = 2;
    f.battle.combatant(3).Heal = 50;
    // One roll is enough: A{1} bleeds but has no clotting set, and only B heals, 50 percent of 10.
    f.dice.Add(1);
    RunUpkeep(f.context);
    EXPECT_EQ(f.battle.State.LogText.Text(),
              kHeading +
                  "  A\\{1\\} bled 2 Hp.\\par   A\\{1\\} is now unconscious.\\par "
                  "  B healed 5 Hp.\\par   B is now conscious.\\par ");
    EXPECT_EQ(f.screen.CallsOf("Notice"), (std::vector<std::string>{"Notice: A{1} is now unconscious. [VESK]",
                                                                    "Notice: B is now conscious. [VESK]"}));
}

// An upkeep with nobody in it still counts as held, so the phase is recorded as usual.
TEST(Upkeep, WithoutCombatantsWritesOnlyTheHeading) {
    Fixture f;
    f.battle.State.Phase = 100;
    RunUpkeep(f.context);
    EXPECT_EQ(f.battle.State.LogText.Text(), kHeading);
    EXPECT_EQ(f.battle.State.Last_Bleeding_Phase, 100);
}

}  // namespace
}  // namespace vesk
