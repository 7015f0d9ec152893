/*
 * Checks the text that sums up who is hurt. DamageParts gives the parts for one combatant,
 * separated by commas and in a fixed order, and DamageReport puts them behind the bold name, one
 * paragraph for each combatant that has any. A combatant without parts is left out, so the report
 * can be empty.
 */
#include "reports/DamageReport.h"
#include "support/Fixture.h"
#include "support/LogRtf.h"

#include <gtest/gtest.h>

#include <functional>

namespace vesk {
namespace {

using test::Fixture;

// Percentages are rounded down: 20 of 30 is 66.6 and shows 66, and 32766 of 32767 stays at 99.
// That also lets 1 of 32767 show 0% while the combatant is still up; only Hp of 0 or less reads as
// out, whatever the optimum.
TEST(DamageReport, PartsOfOneCombatant) {
    const struct {
        const char* what;
        // Changes only what the case is about, starting from a combatant at full hits. MustParry
        // and BonusPenalty are lists of pairs, a modifier and then rounds, each pair closed by a
        // comma: "-20 1,10 3," gives two parts. A modifier of 0 in MustParry is not shown.
        std::function<void(Combatant&)> set;
        std::string parts;
    } cases[] = {
        {"untouched", [](Combatant&) {}, ""},
        {"40%", [](Combatant& c) { c.CurHp = 12, c.OptHp = 30; }, "Hp 12 out of 30 [40%]"},
        {"rounded down", [](Combatant& c) { c.CurHp = 20, c.OptHp = 30; }, "Hp 20 out of 30 [66%]"},
        {"no overflow", [](Combatant& c) { c.CurHp = 32000, c.OptHp = 32767; },
         "Hp 32000 out of 32767 [97%]"},
        {"the ends of 16 bits", [](Combatant& c) { c.CurHp = 32766, c.OptHp = 32767; },
         "Hp 32766 out of 32767 [99%]"},
        {"one hit of the most", [](Combatant& c) { c.CurHp = 1, c.OptHp = 32767; }, "Hp 1 out of 32767 [0%]"},
        {"out at the bottom", [](Combatant& c) { c.CurHp = -32768, c.OptHp = 32767; }, test::LogBold("Out!")},
        {"list numbers past 64 bits",
         [](Combatant& c) { c.MustParry = "9223372036854775808 -9223372036854775809,"; },
         "Must parry @+9223372036854775808 for -9223372036854775809 rnds"},
        {"above full", [](Combatant& c) { c.CurHp = 35, c.OptHp = 30; }, ""},
        {"out at 0", [](Combatant& c) { c.CurHp = 0, c.OptHp = 30; }, test::LogBold("Out!")},
        {"out below 0", [](Combatant& c) { c.CurHp = -7, c.OptHp = -20; }, test::LogBold("Out!")},
        {"bleeding alone", [](Combatant& c) { c.Bleed = 2; }, "Bleeding 2/rnd"},
        {"one stun", [](Combatant& c) { c.Stuns = 1; }, "Stunned 1 rnd"},
        {"two stuns", [](Combatant& c) { c.Stuns = 2; }, "Stunned 2 rnds"},
        {"stun no parry", [](Combatant& c) { c.StunNoParries = 3; }, "S/NP 3 rnds"},
        {"lost inits", [](Combatant& c) { c.LostInits = 1; }, "Lost Inits 1 rnd"},
        {"penalty", [](Combatant& c) { c.Penalty = -10; }, "@-10"},
        {"bonus", [](Combatant& c) { c.Penalty = 5; }, "@5"},
        {"cap loss", [](Combatant& c) { c.CapLoss = 15; }, "Cap. Loss 15"},
        {"must parry", [](Combatant& c) { c.MustParry = "0 2,"; }, "Must parry 2 rnds"},
        {"tmp bonus", [](Combatant& c) { c.BonusPenalty = "-20 1,10 3,"; },
         "Tmp Bonus/Pnlty @-20 for 1 rnd, Tmp Bonus/Pnlty @+10 for 3 rnds"},
        {"negative counts are not listed",
         [](Combatant& c) {
             // Counts below zero are treated like zero. Penalty is missing here because its
             // negative values are real ones and do get listed.
             c.Bleed = -1, c.Stuns = -1, c.StunNoParries = -1, c.LostInits = -1, c.CapLoss = -1;
         },
         ""},
        {"every part in table order",
         [](Combatant& c) {
             // Set in another order than the one expected: S/NP comes before Stunned in the text
             // although both are plain counts, so the order belongs to the report.
             c.CurHp = 12, c.OptHp = 30, c.Bleed = 3, c.StunNoParries = 1, c.Stuns = 2, c.MustParry = "0 1,";
             c.LostInits = 2, c.Penalty = -15, c.BonusPenalty = "5 2,", c.CapLoss = 10;
         },
         "Hp 12 out of 30 [40%], Bleeding 3/rnd, S/NP 1 rnd, Stunned 2 rnds, Must parry 1 rnd, "
         "Lost Inits 2 rnds, @-15, Tmp Bonus/Pnlty @+5 for 2 rnds, Cap. Loss 10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Combatant combatant;
        // Full hits give no Hp part, so a case that leaves these two alone shows nothing but its
        // own part.
        combatant.CurHp = 30;
        combatant.OptHp = 30;
        c.set(combatant);
        EXPECT_EQ(DamageParts(combatant).Rtf(), c.parts);
    }
}

// Healthy stands between the two hurt ones and must leave neither a line nor a gap. The braces in
// the last name have to be escaped, or they would open and close a group in the RTF.
TEST(DamageReport, ListsTheHurtInTableOrderAsBoldNames) {
    Fixture f;
    f.AddCombatant("Fred", 12, 30);
    f.AddCombatant("Healthy", 30, 30);
    const int orc = f.AddCombatant("Orc {2}", 30, 30);
    f.battle.combatant(orc).Bleed = 2;
    f.battle.combatant(orc).Stuns = 1;
    EXPECT_EQ(DamageReport(f.battle), test::LogBold("Fred") + " : Hp 12 out of 30 [40%]\\par " +
                                          test::LogBold("Orc \\{2\\}") +
                                          " : Bleeding 2/rnd, Stunned 1 rnd\\par ");
}

TEST(DamageReport, EmptyWhenNoOneIsDamaged) {
    Fixture f;
    EXPECT_EQ(DamageReport(f.battle), "");
    f.AddCombatant("A", 20, 20);
    // More hits than the optimum is not damage, so B is left out as well.
    f.AddCombatant("B", 25, 20);
    EXPECT_EQ(DamageReport(f.battle), "");
}

}  // namespace
}  // namespace vesk
