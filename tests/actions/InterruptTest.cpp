/*
 * Checks how a combatant with saved actions breaks into the turn order, from the dialog's form to
 * the battle it leaves behind. Two tests drive InterruptForm directly. The others run Interrupt
 * with a callback in screen.interruptDialog that plays the user: it fills in the form and returns
 * whether the dialog was accepted, so it must be set before the command runs. The results are then
 * read from the combatants, the clock state and the log.
 */
#include "actions/Interrupt.h"
#include "support/Fixture.h"
#include "support/LogRtf.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using test::Fixture;

// The Orc acts at phase 37 and is given no saves, so the form must leave it out. The Elf and the
// Troll wait at 45 and 40, which lets a test tell a changed NextAction from an untouched one.
struct InterruptFixture : Fixture {
    InterruptFixture() {
        battle.Prefs.AutoSave = false;
        AddCombatant("Orc");
        AddCombatant("Elf");
        AddCombatant("Troll");
        battle.combatant(1).NextAction = 37;
        battle.combatant(2).NextAction = 45;
        battle.combatant(2).Saves = 1;
        battle.combatant(3).NextAction = 40;
        battle.combatant(3).Saves = 2;
        battle.State.Phase = 37;
        battle.State.Acting_Combatant = 1;
    }
};

TEST(InterruptForm, ListsOnlyCombatantsWithSavesAndShowsTheSelected) {
    InterruptFixture f;
    InterruptForm form(f.context, "37");
    form.Activate();
    // Rows are table rows counted from 1, while Selected and Select count list entries from 0, so
    // entry 1 is row 3.
    EXPECT_EQ(form.Rows(), (std::vector<int>{2, 3}));
    EXPECT_EQ(form.Names(), (std::vector<std::string>{"Elf", "Troll"}));
    EXPECT_EQ(form.Selected(), 0);
    EXPECT_EQ(form.NameText(), "Elf");
    form.Select(1);
    EXPECT_EQ(form.SelectedRow(), 3);
    EXPECT_EQ(form.NameText(), "Troll");
    EXPECT_EQ(form.SavesText(), "2");
    EXPECT_EQ(form.NextActionText(), "40");
}

TEST(InterruptForm, RefusesAnEmptyOrOutOfRangePhase) {
    InterruptFixture f;
    InterruptForm form(f.context, "37");
    form.Activate();
    struct Case {
        const char* text;
        bool accepted;
    };
    // The limit is on the value, not the length: 000032767 passes with its leading zeros, 32768
    // does not. 4a is refused whole rather than read as 4.
    for (const Case& c : {Case{"", false}, Case{"0", true}, Case{"32767", true}, Case{"32768", false},
                          Case{"000032767", true}, Case{"99999999999999999999", false}, Case{"4a", false}}) {
        form.SetPhaseText(c.text);
        f.screen.calls.clear();
        EXPECT_EQ(form.Accept(), c.accepted) << c.text;
        EXPECT_EQ(f.screen.CallsOf("RuleBroken").size(), c.accepted ? 0u : 1u) << c.text;
    }
}

TEST(Interrupt, TheChosenCombatantSpendsASaveAndActsNext) {
    InterruptFixture f;
    f.screen.interruptDialog = [](InterruptForm& form) {
        EXPECT_EQ(form.PhaseText(), "37");
        form.Select(1);
        return form.Accept();
    };

    Interrupt(f.context);

    EXPECT_EQ(f.battle.combatant(3).Saves, 1);
    EXPECT_EQ(f.battle.combatant(3).NextAction, 37);
    EXPECT_EQ(f.battle.combatant(1).NextAction, 37);  // the interrupted actor is not rescheduled
    // Orc and Troll are now both due at 37, and the Troll must win that tie.
    EXPECT_EQ(f.battle.State.Acting_Combatant, 3);
    EXPECT_EQ(f.battle.State.Interrupter, 0);
    EXPECT_EQ(f.battle.State.LogText.Text(),
              test::LogEntry(37, "Orc was interrupted by Troll acting on phase 37."));
    EXPECT_EQ(f.dice.Used(), 0u);
}

TEST(Interrupt, WithoutAnActingCombatantTheShortFormIsLogged) {
    InterruptFixture f;
    f.AddEvent(37, "Gate opens");
    f.battle.State.Acting_Combatant = -1;
    f.screen.interruptDialog = [](InterruptForm& form) {
        form.SetPhaseText("44");  // later than the Orc's 37: the interrupter still goes first
        return form.Accept();
    };

    Interrupt(f.context);

    // The entry carries phase 37, when the command was given; 44 appears just in its text.
    EXPECT_EQ(f.battle.State.LogText.Text(), test::LogEntry(37, "Elf interrupted, acting on phase 44."));
    EXPECT_EQ(f.battle.combatant(2).Saves, 0);
    EXPECT_EQ(f.battle.combatant(2).NextAction, 44);
    // The event due at 37 still comes before the interrupter.
    EXPECT_EQ(f.battle.State.Acting_Combatant, -1);
}

TEST(Interrupt, UpkeepFormAndTheInterrupterBroughtForward) {
    InterruptFixture f;
    f.battle.State.Acting_Combatant = 0;
    f.screen.interruptDialog = [](InterruptForm& form) {
        form.SetPhaseText("44");
        return form.Accept();
    };

    Interrupt(f.context);

    EXPECT_EQ(f.battle.State.LogText.Text(), test::LogEntry(37, "Elf interrupted, acting on phase 44."));
    EXPECT_EQ(f.battle.State.Acting_Combatant, 2);
    // The clock jumps from 37 to the Elf's 44, although the Orc is still due at 37.
    EXPECT_EQ(f.battle.State.Phase, 44);
}

TEST(Interrupt, CancelChangesNothing) {
    InterruptFixture f;
    const Battle before = f.battle;
    f.screen.interruptDialog = [](InterruptForm& form) {
        form.Select(1);
        form.SetPhaseText("12");
        // False stands for Cancel. The form holds a valid choice by then, so a change made before
        // acceptance would show below.
        return false;
    };

    Interrupt(f.context);

    for (int row = 1; row <= 3; ++row) EXPECT_EQ(f.battle.combatant(row), before.combatant(row));
    EXPECT_EQ(f.battle.State.LogText.Text(), "");
    EXPECT_EQ(f.battle.State.Acting_Combatant, 1);
}

}  // namespace
}  // namespace vesk
