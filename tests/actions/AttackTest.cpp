/*
 * Runs the attack command against queued dice and scripted dialogs, then checks the log text, the
 * combatants' records and the battle clock. The tests that open the dialog install a lambda that
 * plays the user in it, and its call to the form's Damage leads on into a second lambda for the
 * damage dialog. Rolls and lambdas have to be in place before Attack is called, because both
 * dialogs run inside that call. The expected numbers depend on the phases and the WS text that the
 * shared fixture sets up.
 */
#include "actions/Attack.h"
#include "actions/AttackForm.h"
#include "actions/DamageForm.h"
#include "support/Fixture.h"
#include "support/LogRtf.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using T = AttackTerm;

// Phase 5: Borin acts (NextAction 5), Orc waits for phase 20.
struct BattleFixture : test::Fixture {
    // Combatant numbers start at 1, while the dialogs' lists count from 0, hence the "- 1"
    // wherever a test chooses a row.
    int borin = AddCombatant("Borin");
    int orc = AddCombatant("Orc");
    int troll = AddCombatant("Troll");

    BattleFixture() {
        battle.State.Phase = 5;
        battle.State.Acting_Combatant = borin;
        battle.combatant(borin).NextAction = 5;
        battle.combatant(orc).NextAction = 20;
        battle.combatant(troll).NextAction = 30;
        // The dialog opens with this combatant as the defender, so tests that choose no one attack
        // the Orc.
        battle.combatant(borin).LastDefender = static_cast<std::int16_t>(orc);
        battle.Prefs.AutoSave = false;
        battle.State.WsText = "7";
    }
    // The expected entry carries phase 5, when Borin acted, even though the clock has moved on by
    // the time the log is read. The body has to bring its own closing \\par.
    std::string Entry(const std::string& body) const { return test::LogEntryStart(5) + body; }
};

TEST(Attack, WorkedExampleLogsReschedulesAndMovesTheClock) {
    BattleFixture f;
    f.battle.combatant(f.borin).Parry = 20;
    f.battle.combatant(f.borin).LastOB = 57;
    f.battle.combatant(f.orc).AT = 13;
    f.dice.Add({50, 41});  // the attack roll, then the initiative roll (5)
    f.screen.attackDialog = [](AttackForm& form) {
        EXPECT_EQ(form.WsText(), "7");
        // The roll of 50 plus the last OB of 57 minus the parry of 20 gives 87.
        EXPECT_EQ(form.Total(), 87);
        form.SetWsText("12");
        return form.Take();
    };
    Attack(f.context);
    EXPECT_EQ(f.battle.State.LogText.Text(),
              f.Entry("Borin attacked Orc, parried -20, total roll 87 against AT13.\\par "));
    const Combatant& borin = f.battle.combatant(f.borin);
    EXPECT_EQ(borin.WS, 12);
    // Phase 5 plus the WS of 12 typed in the dialog plus the initiative of 5 gives 22. That is
    // later than the Orc's 20, so the clock stops at 20 with the Orc acting.
    EXPECT_EQ(borin.NextAction, 5 + 12 + 5);
    EXPECT_EQ(borin.Parry, 20);
    EXPECT_EQ(borin.ParryAt, f.orc);
    EXPECT_EQ(f.battle.State.Phase, 20);
    EXPECT_EQ(f.battle.State.Acting_Combatant, f.orc);
    // The dialog, then the window shows the attack's outcome once.
    EXPECT_EQ(f.screen.calls, (std::vector<std::string>{"AttackDialog", "Refresh"}));
    EXPECT_EQ(f.dice.Remaining(), 0u);
}

// Borin starts out parrying the Troll at 20, so the checks can tell a parry that was left alone
// from one that was cleared or moved to another defender.
TEST(Attack, CancelKeepsOnlyLastObLastDefenderAndDamage) {
    BattleFixture f;
    f.battle.combatant(f.borin).Parry = 20;
    f.battle.combatant(f.borin).ParryAt = static_cast<std::int16_t>(f.troll);
    // One roll is enough: a cancelled attack does not reschedule the actor, so no initiative roll
    // follows.
    f.dice.Add(50);
    f.screen.attackDialog = [&](AttackForm& form) {
        form.SetText(T::OB, "66");
        form.ChooseDefender(f.troll - 1);
        form.SetTicked(T::AttackerParry, false);
        form.SetWsText("30");
        form.Damage();
        return form.Cancel();
    };
    f.screen.damageDialog = [](DamageForm& form) {
        form.SetText(DamageBox::Hits, "4");
        return form.Ok();
    };
    Attack(f.context);
    const Combatant& borin = f.battle.combatant(f.borin);
    EXPECT_EQ(borin.LastOB, 66);
    EXPECT_EQ(borin.LastDefender, f.troll);
    // Damage confirmed with Ok is applied at once and outlives the cancel: 20 Hp less 4 leaves 16.
    EXPECT_EQ(f.battle.combatant(f.troll).CurHp, 16);
    EXPECT_EQ(borin.Parry, 20);
    EXPECT_EQ(borin.ParryAt, f.troll);
    EXPECT_EQ(borin.WS, 0);
    EXPECT_EQ(borin.NextAction, 5);
    EXPECT_EQ(f.battle.State.Phase, 5);
    EXPECT_EQ(f.battle.State.LogText.Text(), "");
    // The 30 typed in the dialog is dropped with it, so the main window's WS text is still the 7
    // from the fixture.
    EXPECT_EQ(f.battle.State.WsText, "7");
    EXPECT_EQ(f.screen.calls, (std::vector<std::string>{"AttackDialog", "DamageDialog", "Refresh"}));
}

TEST(Attack, AnotherAttackerTakesTheParryAndBonusButTheActorActs) {
    BattleFixture f;
    // Choosing the Troll as attacker brings in the Troll's own last defender, so this must be set
    // for the attack to be aimed at the Orc.
    f.battle.combatant(f.troll).LastDefender = static_cast<std::int16_t>(f.orc);
    f.dice.Add({50, 1, 1});  // the roll; the initiative roll, low and open: 1 - 1 gives 0
    f.screen.attackDialog = [&](AttackForm& form) {
        form.ChooseAttacker(f.troll - 1);
        form.SetTicked(T::AttackerParry, true);
        form.SetText(T::AttackerParry, "10");
        form.Damage();
        return form.Take();
    };
    f.screen.damageDialog = [&](DamageForm& form) {
        EXPECT_EQ(form.TargetPosition(), f.orc - 1);
        EXPECT_TRUE(form.AttackerEnabled());
        form.SetText(DamageBox::AttackerRounds, "2");
        form.SetText(DamageBox::AttackerAmount, "+5");
        return form.Ok();
    };
    Attack(f.context);
    EXPECT_EQ(f.battle.State.LogText.Text(),
              f.Entry("Borin attacked Orc, parried -10, total roll 40 against AT1, defender "
                      "damaged (attacker at +5 for 2 actions).\\par "));
    EXPECT_EQ(f.battle.combatant(f.troll).Parry, 10);
    EXPECT_EQ(f.battle.combatant(f.troll).ParryAt, f.orc);
    // The amount comes first, then the rounds. Both rounds are still there because the Troll is
    // not the one whose action ends here.
    EXPECT_EQ(f.battle.combatant(f.troll).BonusPenalty, "5 2,");
    EXPECT_EQ(f.battle.combatant(f.borin).BonusPenalty, "");
    EXPECT_EQ(f.battle.combatant(f.borin).Parry, 0);
    EXPECT_EQ(f.battle.combatant(f.borin).WS, 7);
    // The actor pays for the action, whoever was chosen as attacker: phase 5, the fixture's WS of
    // 7 and an initiative of 0 give 12.
    EXPECT_EQ(f.battle.combatant(f.borin).NextAction, 5 + 7 + 0);
}

// Borin starts with a parry of 20, so the zero typed in the dialog has to replace a stored value
// and not just leave an empty one.
TEST(Attack, AParryOfZeroIsNotLogged) {
    BattleFixture f;
    f.battle.combatant(f.borin).Parry = 20;
    f.dice.Add({50, 41});
    f.screen.attackDialog = [](AttackForm& form) {
        form.SetText(T::AttackerParry, "0");
        return form.Take();
    };
    Attack(f.context);
    EXPECT_EQ(f.battle.State.LogText.Text(), f.Entry("Borin attacked Orc, total roll 50 against AT1.\\par "));
    EXPECT_EQ(f.battle.combatant(f.borin).Parry, 0);
    // No combatant has number 0, so this means that the parry is aimed at no one.
    EXPECT_EQ(f.battle.combatant(f.borin).ParryAt, 0);
}

TEST(Attack, OnlyTheLastDamageWithPhrasesReachesTheLog) {
    BattleFixture f;
    f.dice.Add({50, 41});
    // Lives outside the lambda, which is called once for each of the four damage dialogs and needs
    // to know which one it is playing.
    int damage = 0;
    f.screen.attackDialog = [](AttackForm& form) {
        form.SetText(T::OB, "25");
        for (int i = 0; i < 4; ++i) form.Damage();
        // Back from the damage dialog: everything entered before is still there.
        EXPECT_EQ(form.Text(T::OB), "25");
        EXPECT_EQ(form.Total(), 75);
        return form.Take();
    };
    f.screen.damageDialog = [&](DamageForm& form) {
        switch (++damage) {
            case 1:
                form.SetText(DamageBox::Hits, "3");
                return form.Ok();
            case 2:
                form.SetText(DamageBox::Hits, "5");
                form.SetText(DamageBox::Stuns, "1");
                return form.Ok();
            case 3:
                return form.Ok();  // nothing to log: the note stays
            default:
                form.SetText(DamageBox::Hits, "9");
                return form.Cancel();
        }
    };
    Attack(f.context);
    // Both confirmed hits count, though the log tells only of the second: 20 - 3 - 5 = 12. The 9
    // from the cancelled dialog is never taken off.
    EXPECT_EQ(f.battle.combatant(f.orc).CurHp, 12);
    EXPECT_EQ(f.battle.combatant(f.orc).Stuns, 1);
    EXPECT_EQ(
        f.battle.State.LogText.Text(),
        f.Entry("Borin attacked Orc, total roll 75 against AT1, defender damaged (5 Hp, 1 stun).\\par "));
}

TEST(Attack, NamesFromTheRecordsAreMadeSafeForTheLog) {
    BattleFixture f;
    f.battle.combatant(f.borin).Name = "Borin {the} \\bold";
    f.dice.Add({50, 41});
    f.screen.attackDialog = [](AttackForm& form) {
        form.SetTicked(T::AttackerParry, true);
        // The brace does not spoil the number: the parry still counts as 5, so the total is 50 - 5
        // = 45, while the log shows the text as typed, with the brace escaped.
        form.SetText(T::AttackerParry, "5}");
        return form.Take();
    };
    Attack(f.context);
    EXPECT_EQ(
        f.battle.State.LogText.Text(),
        f.Entry("Borin \\{the\\} \\\\bold attacked Orc, parried -5\\}, total roll 45 against AT1.\\par "));
}

TEST(Attack, DoesNothingWithoutAnActingCombatant) {
    BattleFixture f;
    f.battle.State.Acting_Combatant = -1;  // an event
    Attack(f.context);
    // The window is refreshed even when there is no one to attack with.
    EXPECT_EQ(f.screen.calls, std::vector<std::string>{"Refresh"}) << "no dialog, no change";
    EXPECT_EQ(f.battle.State.Phase, 5);
}

}  // namespace
}  // namespace vesk
