/*
 * Checks mass healing at two levels. Table rows hand a ready-made choice straight to ApplyMassHeal
 * for two hurt combatants and compare each whole combatant, so a field reset by mistake fails just
 * like one left unhealed. The remaining tests look at SetHealFrame alone, or run the MassHeal
 * command with a scripted dialog and check the log, the state of the log command and the refresh.
 * Expected combatants go through the same Hurt as the ones in the battle, so a field added there
 * reaches both sides of the comparison.
 */
#include "actions/CommandStates.h"
#include "actions/MassHeal.h"
#include "support/Fixture.h"
#include "support/LogRtf.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using test::Fixture;

// A combatant hurt in every way mass heal can mend, plus fields it must leave alone.
void Hurt(Combatant& c) {
    c.CurHp = -5;
    c.OptHp = 30;
    c.Bleed = 3;
    c.StunNoParries = 1;
    c.Stuns = 2;
    c.LostInits = 4;
    c.MustParry = "-20 2,";
    c.BonusPenalty = "-10 1,";
    c.Penalty = -15;
    c.CapLoss = 7;
    c.Saves = 2;
    // From here down no row expects a change. The values are nonzero, so a heal that clears one of
    // these fields shows up in the comparison.
    c.Heal = 5;
    c.Clot = 6;
    c.NextAction = 33;
    c.Parry = 10;
    c.ParryAt = 2;
    c.WS = 8;
}

// The expected state is a plain function pointer, so rows can use only lambdas without captures,
// and the combatant is built when the test body calls it. The name becomes the test's suffix and
// must be unique within the suite.
struct MassHealCase {
    const char* name;
    MassHealChoice choice;
    Combatant (*expected)();
};

Combatant Healed(void (*mend)(Combatant&)) {
    Combatant c;
    Hurt(c);
    mend(c);
    return c;
}

class MassHealRows : public testing::TestWithParam<MassHealCase> {};

TEST_P(MassHealRows, ResetsExactlyTheTickedFields) {
    Fixture f;
    f.AddCombatant("Orc");
    f.AddCombatant("Elf");
    Hurt(f.battle.combatant(1));
    Hurt(f.battle.combatant(2));
    f.battle.combatant(2).CurHp = 45;  // above full: "Lost Hit Points" brings it down too

    ApplyMassHeal(f.battle, GetParam().choice);

    Combatant expected = GetParam().expected();
    // Healed starts from a default Combatant, while the two in the battle came from the fixture,
    // so name and AT must be filled in before whole objects can be compared.
    expected.Name = "Orc";
    expected.AT = 1;
    EXPECT_EQ(f.battle.combatant(1), expected);
    expected.Name = "Elf";
    // With hits ticked both end at 30, the Orc up from -5 and the Elf down from 45. Without it the
    // Elf must still have its 45.
    if (!GetParam().choice.hits) expected.CurHp = 45;
    EXPECT_EQ(f.battle.combatant(2), expected);
}

// The frame switch does not reach capLoss and saves, so they are cleared by hand. The one field is
// ticked last, because clearing the frame afterwards would untick it again.
MassHealChoice Only(bool MassHealChoice::*field) {
    MassHealChoice choice;
    SetHealFrame(choice, false);
    choice.capLoss = choice.saves = false;
    choice.*field = true;
    return choice;
}

// capLoss and saves stay ticked as in a default choice, which is why the NoneThenOk row still
// expects both to be reset.
MassHealChoice FrameOff() {
    MassHealChoice choice;
    SetHealFrame(choice, false);
    return choice;
}

INSTANTIATE_TEST_SUITE_P(
    Choices, MassHealRows,
    testing::Values(MassHealCase{"Everything", MassHealChoice{},
                                 [] {
                                     return Healed([](Combatant& c) {
                                         c.CurHp = c.OptHp;
                                         c.Bleed = c.StunNoParries = c.Stuns = c.LostInits = c.Penalty =
                                             c.CapLoss = c.Saves = 0;
                                         c.MustParry.clear();
                                         c.BonusPenalty.clear();
                                     });
                                 }},
                    MassHealCase{"OnlyHits", Only(&MassHealChoice::hits),
                                 [] { return Healed([](Combatant& c) { c.CurHp = 30; }); }},
                    MassHealCase{"OnlySaves", Only(&MassHealChoice::saves),
                                 [] { return Healed([](Combatant& c) { c.Saves = 0; }); }},
                    MassHealCase{"OnlyMustParry", Only(&MassHealChoice::mustParry),
                                 [] { return Healed([](Combatant& c) { c.MustParry.clear(); }); }},
                    MassHealCase{"OnlyBonusPenalty", Only(&MassHealChoice::bonusPenalty),
                                 [] { return Healed([](Combatant& c) { c.BonusPenalty.clear(); }); }},
                    MassHealCase{"OnlyStunNoParries", Only(&MassHealChoice::stunNoParries),
                                 [] { return Healed([](Combatant& c) { c.StunNoParries = 0; }); }},
                    MassHealCase{"NoneThenOk", FrameOff(),
                                 [] { return Healed([](Combatant& c) { c.CapLoss = c.Saves = 0; }); }}),
    [](const testing::TestParamInfo<MassHealCase>& testInfo) { return std::string(testInfo.param.name); });

// Clearing capLoss first gives the two flags outside the frame different values, so None is caught
// if it changes either of them, and All is caught if it ticks capLoss.
TEST(MassHeal, AllAndNoneTouchOnlyTheHealFrame) {
    MassHealChoice choice;
    choice.capLoss = false;
    SetHealFrame(choice, false);
    EXPECT_FALSE(choice.hits || choice.bleed || choice.stunNoParries || choice.stuns || choice.lostInits ||
                 choice.mustParry || choice.bonusPenalty || choice.penalty);
    EXPECT_FALSE(choice.capLoss);
    EXPECT_TRUE(choice.saves);
    SetHealFrame(choice, true);
    EXPECT_TRUE(choice.hits && choice.bleed && choice.stunNoParries && choice.stuns && choice.lostInits &&
                choice.mustParry && choice.bonusPenalty && choice.penalty);
    EXPECT_FALSE(choice.capLoss);
}

TEST(MassHeal, OkLogsBeforeHealingEvenWithNothingTicked) {
    Fixture f;
    f.AddCombatant("Orc", 3, 20);
    f.battle.State.Phase = 12;
    f.battle.State.LogText.Replace("earlier\\par ");
    f.screen.massHealDialog = [] {
        MassHealChoice none;
        SetHealFrame(none, false);
        none.capLoss = none.saves = false;
        return std::optional<MassHealChoice>(none);
    };

    MassHeal(f.context);

    EXPECT_EQ(f.battle.State.LogText.Text(), "earlier\\par " + test::LogEntry(12, "mass healing done"));
    EXPECT_TRUE(ComputeBattleCommandStates(f.battle).log);
    EXPECT_EQ(f.battle.combatant(1).CurHp, 3);
    EXPECT_EQ(f.screen.refreshes, 1);
}

// An optional without a value is the dialog's Cancel. The copy is taken after Hurt, so any healing
// at all would make the combatant differ from it.
TEST(MassHeal, CancelChangesNothingAndLogsNothing) {
    Fixture f;
    f.AddCombatant("Orc", 3, 20);
    Hurt(f.battle.combatant(1));
    const Combatant before = f.battle.combatant(1);
    f.screen.massHealDialog = [] { return std::optional<MassHealChoice>(); };

    MassHeal(f.context);

    EXPECT_EQ(f.battle.combatant(1), before);
    EXPECT_EQ(f.battle.State.LogText.Text(), "");
    EXPECT_FALSE(ComputeBattleCommandStates(f.battle).log);
}

}  // namespace
}  // namespace vesk
