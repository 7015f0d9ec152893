/*
 * Runs the command that begins a battle when none is running and ends it when one is, and checks
 * what it leaves in the battle, the log and the screen. A begin goes through the mass heal dialog,
 * then the surprise dialog, then the initiative dice; the tests script the dialogs as handlers on
 * the fake screen and queue the dice beforehand. The surprise form is also worked alone, where its
 * picks go straight into the combatants' records. The last test refuses an end and then confirms
 * it.
 */
#include "actions/BeginEnd.h"
#include "actions/CommandStates.h"
#include "actions/MassHeal.h"
#include "support/Fixture.h"
#include "support/LogRtf.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using test::Fixture;

// The whole log a fresh begin leaves: one bold line and its RTF paragraph end. The tests compare
// it for equality, so an old entry that survived the begin would fail them.
const std::string kBegun = test::LogBold("Battle begun!") + "\\par ";

// Two combatants between battles, loaded with leftovers that differ from what a begin must set. A
// value that the begin forgets to reset then shows up in the checks instead of passing by chance.
struct BeginFixture : Fixture {
    BeginFixture() {
        AddCombatant("Orc", 5, 20);
        AddCombatant("Elf");
        battle.combatant(1).Delay = 3;
        battle.combatant(1).Saves = 2;
        battle.combatant(2).NextAction = 44;  // left from an earlier battle
        battle.State.LogText.Replace(test::LogEntry(80, "old entry"));
        battle.State.Next_AutoSave = 90;
        battle.State.Last_Bleeding_Phase = 50;
        test::SetAutosaveFile(battle, "/tmp/old.txt");
        screen.massHealDialog = [] { return std::optional<MassHealChoice>(); };
    }
};

TEST(Begin, SurpriseAndDelayAndRollMakeTheFirstActions) {
    BeginFixture f;
    f.screen.surpriseDialog = [](SurpriseForm& form) {
        form.Select(0);
        form.PickSurprise(20);
        return true;
    };
    f.dice.Add({47, 8});  // initiative 5 for the Orc, 1 for the Elf

    BeginEnd(f.context);

    // Surprise 20, delay 3 and initiative 5 make 28. The Elf has neither surprise nor delay, and
    // its leftover 44 must not enter the sum, so it gets 1 and not 45.
    EXPECT_EQ(f.battle.combatant(1).NextAction, 20 + 3 + 5);
    EXPECT_EQ(f.battle.combatant(2).NextAction, 0 + 0 + 1);
    EXPECT_EQ(f.battle.combatant(1).Saves, 2);  // the mass heal was cancelled
    const BattleState& state = f.battle.State;
    EXPECT_EQ(state.Phase, 0);
    EXPECT_EQ(state.Acting_Combatant, 0);
    // The new battle counts from phase 0, so the autosave due at 90 and the bleeding of phase 50
    // must not carry over from the old one.
    EXPECT_EQ(state.Last_Bleeding_Phase, 0);
    EXPECT_EQ(state.Next_AutoSave, 10);
    EXPECT_EQ(test::AutosaveFileOf(f.battle), "");
    EXPECT_EQ(state.LogText.Text(), kBegun);
    EXPECT_TRUE(ComputeBattleCommandStates(f.battle).log);
    EXPECT_EQ(f.battle.State.ActionText, "Combat Initiation Action");
    EXPECT_EQ(ComputeBattleBarTexts(f.battle).status, "");
    // Take gets the focus once the begun battle is shown, which it is once.
    const std::vector<std::string> tail(f.screen.calls.end() - 2, f.screen.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"FocusTake", "Refresh"}));
    EXPECT_EQ(f.screen.refreshes, 1);
}

TEST(Begin, HealingFirstThenSurpriseWhoseCancelKeepsWhatWasDone) {
    BeginFixture f;
    f.screen.massHealDialog = [] { return std::optional<MassHealChoice>(MassHealChoice{}); };
    // Each pick writes to the selected combatant at once, so returning false stops the begin but
    // takes nothing back: the Elf keeps surprise 10 and 3 saves, and the healing done before stays
    // as well.
    f.screen.surpriseDialog = [](SurpriseForm& form) {
        form.Select(1);
        form.PickSurprise(10);
        form.PickSaves(3);
        return false;  // "Cancel Begin"
    };

    BeginEnd(f.context);

    EXPECT_EQ(f.screen.CallsOf("MassHealDialog").size(), 1u);
    EXPECT_EQ(f.battle.combatant(1).CurHp, 20);
    // The heal clears saved actions along with the wounds; the Elf's 3 saves further down survive
    // because they were picked after it.
    EXPECT_EQ(f.battle.combatant(1).Saves, 0);
    EXPECT_EQ(f.battle.combatant(1).NextAction, 0);
    EXPECT_EQ(f.battle.combatant(2).NextAction, 10);
    EXPECT_EQ(f.battle.combatant(2).Saves, 3);
    EXPECT_EQ(f.battle.State.Phase, -1);
    EXPECT_NE(f.battle.State.LogText.Text().find("mass healing done"), std::string::npos);
    // Initiative is rolled after the surprise dialog is accepted, so a cancelled begin uses up no
    // dice.
    EXPECT_EQ(f.dice.Used(), 0u);
}

TEST(Begin, CancelledHealStillBeginsAndTheLogHoldsOneEntry) {
    BeginFixture f;
    f.screen.surpriseDialog = [](SurpriseForm&) { return true; };
    f.dice.Add({50, 50});

    BeginEnd(f.context);

    EXPECT_EQ(f.battle.State.Phase, 0);
    EXPECT_EQ(f.battle.combatant(1).CurHp, 5);
    EXPECT_EQ(f.battle.combatant(1).Saves, 2);
    EXPECT_EQ(f.battle.State.LogText.Text(), kBegun);
}

TEST(Begin, WithEventsOnlyTheSurpriseListIsEmptyAndTheBattleBegins) {
    Fixture f;
    f.AddEvent(5, "Bridge falls");
    f.screen.massHealDialog = [] { return std::optional<MassHealChoice>(MassHealChoice{}); };
    f.screen.surpriseDialog = [](SurpriseForm& form) {
        EXPECT_TRUE(form.Entries().empty());
        EXPECT_EQ(form.Selected(), -1);
        EXPECT_EQ(form.NameText(), "");
        form.PickSurprise(5);  // nothing selected: no effect, no crash
        form.PickSaves(2);
        return true;
    };

    BeginEnd(f.context);

    EXPECT_EQ(f.battle.State.Phase, 0);
    EXPECT_EQ(f.dice.Used(), 0u);
}

TEST(SurpriseForm, EntriesCarryTheMarkerOnlyWithASurprise) {
    Fixture f;
    f.AddCombatant("Orc");
    f.AddCombatant("Elf");
    // Saves alone give no marker: the Elf has one here and its entry below still starts with three
    // blanks. The marker follows a surprise other than 0.
    f.battle.combatant(2).Saves = 1;
    SurpriseForm form(f.context);
    form.Activate();
    EXPECT_EQ(form.Entries(), (std::vector<std::string>{"   Orc", "   Elf"}));
    EXPECT_EQ(form.Selected(), 0);
    EXPECT_EQ(form.NameText(), "Orc");

    form.Select(1);
    EXPECT_EQ(form.NameText(), "Elf");
    EXPECT_EQ(form.SurpriseText(), "0");
    EXPECT_EQ(form.SavesText(), "1");
    form.PickSurprise(5);
    EXPECT_EQ(form.Entries()[1], "\u00BB Elf");
    EXPECT_EQ(form.NameText(), "Elf");
    EXPECT_EQ(f.battle.combatant(2).NextAction, 5);
    form.PickSurprise(0);
    EXPECT_EQ(form.Entries()[1], "   Elf");
    form.PickSurprise(30);
    form.PickSaves(3);

    // Leaving the entry and coming back shows that the texts belong to the selected combatant: 0
    // for the Orc, then 30 and 3 again for the Elf.
    form.Select(0);
    EXPECT_EQ(form.SurpriseText(), "0");
    form.Select(1);
    EXPECT_EQ(form.SurpriseText(), "30");
    EXPECT_EQ(form.SavesText(), "3");
}

TEST(SurpriseForm, ClearAllAsksAndOnlyYesClears) {
    Fixture f;
    f.AddCombatant("Orc");
    f.AddCombatant("Elf");
    SurpriseForm form(f.context);
    form.Activate();
    form.PickSurprise(15);
    form.PickSaves(2);
    form.Select(1);
    form.PickSurprise(20);

    // One answer is used for each question, so the first ClearAll is refused and must leave values
    // and marker as they are, and the second goes through.
    f.screen.askAnswers = {false, true};
    form.ClearAll();
    EXPECT_EQ(f.battle.combatant(1).NextAction, 15);
    EXPECT_EQ(f.battle.combatant(1).Saves, 2);
    EXPECT_EQ(form.Entries()[0], "\u00BB Orc");

    form.ClearAll();
    EXPECT_EQ(f.screen.CallsOf("Ask"),
              std::vector<std::string>(2, "Ask: Clear all surprise and saves? [VESK]"));
    for (int row : {1, 2}) {
        EXPECT_EQ(f.battle.combatant(row).NextAction, 0);
        EXPECT_EQ(f.battle.combatant(row).Saves, 0);
    }
    EXPECT_EQ(form.Entries(), (std::vector<std::string>{"   Orc", "   Elf"}));
    EXPECT_EQ(form.Selected(), 1);
    EXPECT_EQ(form.SurpriseText(), "0");
}

TEST(End, ConfirmedEndResetsTheBattleButKeepsTheRest) {
    Fixture f;
    f.AddCombatant("Orc", 7, 20);
    f.AddCombatant("Elf");
    Combatant& orc = f.battle.combatant(1);
    orc.NextAction = 61;
    orc.LastDefender = 2;
    orc.Saves = 2;
    orc.Stuns = 1;
    orc.MustParry = "-10 1,";
    f.battle.combatant(2).NextAction = 70;
    f.AddEvent(90, "Reinforcements");
    BattleState& state = f.battle.State;
    state.Phase = 61;
    state.Acting_Combatant = 1;
    state.LogText.Replace("log\\par ");
    state.Next_AutoSave = 70;
    state.Last_Bleeding_Phase = 50;
    test::SetAutosaveFile(f.battle, "/tmp/auto.txt");
    f.battle.State.ActionText = "Orc";
    f.battle.State.WsText = "12";

    f.screen.askAnswers = {false};
    BeginEnd(f.context);
    EXPECT_EQ(state.Phase, 61);
    EXPECT_EQ(orc.NextAction, 61);

    f.screen.askAnswers = {true};
    BeginEnd(f.context);
    EXPECT_EQ(f.screen.CallsOf("Ask").back(), "Ask: Terminate current battle? [VESK]");
    EXPECT_EQ(state.Phase, -1);
    EXPECT_EQ(state.Acting_Combatant, 0);
    EXPECT_EQ(f.battle.State.ActionText, "");
    EXPECT_EQ(ComputeBattleBarTexts(f.battle).status, "");
    EXPECT_EQ(f.battle.State.WsText, "0");
    for (int row : {1, 2}) {
        EXPECT_EQ(f.battle.combatant(row).NextAction, 0);
        EXPECT_EQ(f.battle.combatant(row).LastDefender, 0);
    }
    // Conditions of the combatants outlive the battle; an end clears what belongs to the clock,
    // such as the next action, and the last defender.
    EXPECT_EQ(orc.Saves, 2);
    EXPECT_EQ(orc.Stuns, 1);
    EXPECT_EQ(orc.CurHp, 7);
    EXPECT_EQ(orc.MustParry, "-10 1,");
    EXPECT_EQ(f.battle.EventCount, 1);
    // Log, autosave phase, bleeding phase and autosave file stay until the next begin, which is
    // where they are replaced or reset.
    EXPECT_EQ(state.LogText.Text(), "log\\par ");
    EXPECT_EQ(state.Next_AutoSave, 70);
    EXPECT_EQ(state.Last_Bleeding_Phase, 50);
    EXPECT_EQ(test::AutosaveFileOf(f.battle), "/tmp/auto.txt");
    // The window is shown the ended battle once, after everything has changed (and the battle
    // that was kept after No once).
    const std::vector<std::string> tail(f.screen.calls.end() - 2, f.screen.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Ask: Terminate current battle? [VESK]", "Refresh"}));
    EXPECT_EQ(f.screen.refreshes, 2);
}

}  // namespace
}  // namespace vesk
