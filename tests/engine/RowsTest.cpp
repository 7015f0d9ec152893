/*
 * Checks how the battle's tables of combatants and events are changed and looked up. Rows count
 * from 1 and 0 stands for no row, both in what the lookups return and in the references combatants
 * hold to each other. Deleting therefore has to close the gap and correct those references too.
 * The other tests cover decoding who acts, choosing new names, and the state a battle has at its
 * start and after a reset.
 */
#include "actions/CommandStates.h"
#include "engine/Rows.h"
#include "support/Fixture.h"
#include "support/LogRtf.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using test::Fixture;

// Rows above the deleted one move down by one, and references follow them: A's last defender goes
// from 3 to 2, and C, now in row 2, parries at 3 instead of 4. A reference to the deleted row
// itself becomes 0.
TEST(Rows, DeletingARowShiftsTheReferencesAboveIt) {
    Fixture f;
    for (const char* name : {"A", "B", "C", "D"}) f.AddCombatant(name);
    f.battle.combatant(1).ParryAt = 2;
    f.battle.combatant(1).Parry = 15;
    f.battle.combatant(3).ParryAt = 4;
    f.battle.combatant(3).Parry = 5;
    f.battle.combatant(4).LastDefender = 2;
    f.battle.combatant(4).LastOB = 60;
    f.battle.combatant(1).LastDefender = 3;

    DeleteCombatant(f.battle, 2);

    EXPECT_EQ(f.battle.CombatantCount, 3);
    EXPECT_EQ(f.battle.combatant(2).Name, "C");
    EXPECT_EQ(f.battle.combatant(3).Name, "D");
    EXPECT_EQ(f.battle.combatant(1).ParryAt, 0);
    // The parry amount goes with its target, unlike LastOB below, which keeps its 60 although the
    // last defender is cleared.
    EXPECT_EQ(f.battle.combatant(1).Parry, 0);
    EXPECT_EQ(f.battle.combatant(1).LastDefender, 2);
    EXPECT_EQ(f.battle.combatant(2).ParryAt, 3);
    EXPECT_EQ(f.battle.combatant(2).Parry, 5);
    EXPECT_EQ(f.battle.combatant(3).LastDefender, 0);
    EXPECT_EQ(f.battle.combatant(3).LastOB, 60);
    // The row freed at the end must hold nothing of D, or a stale combatant would lie past the
    // count. An emptied row has AT 1, so that is set before comparing.
    Combatant empty;
    empty.AT = 1;
    EXPECT_EQ(f.battle.combatant(4), empty);
}

// No row is left to move down here, so the deleted row itself must be emptied.
TEST(Rows, DeletingTheOnlyCombatantLeavesAnEmptyRow) {
    Fixture f;
    f.AddCombatant("Solo");
    DeleteCombatant(f.battle, 1);
    EXPECT_EQ(f.battle.CombatantCount, 0);
    EXPECT_EQ(f.battle.combatant(1).Name, "");
    EXPECT_EQ(f.battle.combatant(1).AT, 1);
}

// The later events move down in order, and the row left over at the end is a blank event.
TEST(Rows, DeletingAnEventClosesTheGap) {
    Fixture f;
    f.AddEvent(10, "one");
    f.AddEvent(20, "two");
    f.AddEvent(30, "three");
    DeleteEvent(f.battle, 1);
    EXPECT_EQ(f.battle.EventCount, 2);
    EXPECT_EQ(f.battle.event(1), (BattleEvent{20, "two"}));
    EXPECT_EQ(f.battle.event(2), (BattleEvent{30, "three"}));
    EXPECT_EQ(f.battle.event(3), BattleEvent{});
}

// A positive value is a combatant's row and a negative one an event's row with its sign turned, so
// -1 is event row 1. Both lookups give 0 for the upkeep, for a row past the count and whenever the
// phase is -1, so a leftover value names nobody between battles.
TEST(Rows, TheActingCombatantDecodesIntoACombatantOrAnEventRow) {
    const struct {
        const char* what;
        int phase;
        int acting;
        int combatantRow;
        int eventRow;
    } cases[] = {
        {"a combatant acts", 20, 2, 2, 0},
        {"an event is due", 20, -1, 0, 1},
        {"the upkeep", 50, 0, 0, 0},
        {"a row gone since", 20, 3, 0, 0},
        {"an event gone since", 20, -2, 0, 0},
        {"between battles", -1, 2, 0, 0},
        {"an event between battles", -1, -1, 0, 0},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.AddCombatant("A");
        f.AddCombatant("B");
        f.AddEvent(30, "Reinforcements");
        f.battle.State.Phase = c.phase;
        f.battle.State.Acting_Combatant = c.acting;
        EXPECT_EQ(ActingCombatantRow(f.battle), c.combatantRow) << c.what;
        EXPECT_EQ(ActingEventRow(f.battle), c.eventRow) << c.what;
    }
}

// Case counts and part of a name is no match. Of two equal names the lower row is found, and 0
// means none.
TEST(Rows, FindCombatantMatchesTheWholeNameExactly) {
    Fixture f;
    EXPECT_EQ(FindCombatant(f.battle, "Orc"), 0);
    f.AddCombatant("Orc");
    f.AddCombatant("Orc");
    EXPECT_EQ(FindCombatant(f.battle, "orc"), 0);
    EXPECT_EQ(FindCombatant(f.battle, "Or"), 0);
    EXPECT_EQ(FindCombatant(f.battle, "Orc"), 1);
}

// The last word counts as a number when it starts with a digit: "Orc 3b" is read as 3 and gives
// "Orc 4", dropping the letter. "-3" does not start with one, and " 5" has no name before its
// space, so both get " 1" added. The same is added after a trailing space, which leaves two spaces
// in "Orc  1".
TEST(Rows, NextNameRaisesATrailingNumber) {
    const struct {
        const char* name;
        const char* next;
    } cases[] = {{"Orc 3", "Orc 4"},
                 {"Orc 12", "Orc 13"},
                 {"Orc 3b", "Orc 4"},
                 {"Orc 9", "Orc 10"},
                 {"X", "X 1"},
                 {"Orc", "Orc 1"},
                 {" 5", " 5 1"},
                 {"Orc -3", "Orc -3 1"},
                 {"", " 1"},
                 {"Orc ", "Orc  1"},
                 {"Unnamed Combatant", "Unnamed Combatant 1"},
                 {"A 1.5", "A 2.5"},
                 {"Big Orc 2", "Big Orc 3"}};
    for (const auto& c : cases) EXPECT_EQ(NextName(c.name), c.next) << '"' << c.name << '"';

    Fixture f;
    f.AddCombatant("Unnamed Combatant");
    f.AddCombatant("Unnamed Combatant 1");
    // "Unnamed Combatant 1" is taken already, so the number is raised once more.
    EXPECT_EQ(UniqueName(f.battle, "Unnamed Combatant"), "Unnamed Combatant 2");
}

TEST(Rows, NumbersTooBigToRaiseStillGiveANewName) {
    // Raising such a number by 1 writes the same text again; a clone of them must not hang.
    const struct {
        // Doubles near 1e+17 lie 16 apart, so adding 1 changes nothing, and 1e999 is beyond the
        // range of a double. Such a word is treated as part of the name and gets its own number,
        // which can then be raised as usual.
        const char* name;
        const char* next;
    } cases[] = {{"Orc 1e+17", "Orc 1e+17 1"}, {"Orc 1e999", "Orc 1e999 1"}, {"Orc 1e+17 1", "Orc 1e+17 2"}};
    for (const auto& c : cases) EXPECT_EQ(NextName(c.name), c.next) << '"' << c.name << '"';

    Fixture f;
    f.AddCombatant("Orc 1e+17");
    f.AddCombatant("Orc 1e+17 1");
    EXPECT_EQ(UniqueName(f.battle, "Orc 1e+17"), "Orc 1e+17 2");
}

// What belongs to the fight goes: rows, events, phase, log, selection and the file name in the
// caption. The remembered files and the preferences stay.
TEST(Rows, ResetBattleEmptiesTablesAndLogButKeepsFilesAndPreferences) {
    Fixture f;
    f.AddCombatant("A");
    f.AddEvent(5, "gate");
    f.battle.State.Phase = 37;
    f.battle.State.LogText.Replace(test::LogEntry(37, "x"));
    f.battle.State.Last_Bleeding_Phase = 0;
    f.battle.State.Acting_Combatant = 1;
    test::SetAutosaveFile(f.battle, "/tmp/auto.txt");
    f.battle.State.LastFilename = "/tmp/last.txt";
    f.battle.Prefs.AutoSave = false;
    f.battle.State.Caption = "VESK - fight.txt";

    f.battle.State.SelectedIndex = 0;
    ResetBattle(f.battle);

    EXPECT_EQ(f.battle.CombatantCount, 0);
    EXPECT_EQ(f.battle.EventCount, 0);
    EXPECT_EQ(f.battle.combatant(1).Name, "");
    EXPECT_EQ(f.battle.event(1), BattleEvent{});
    EXPECT_EQ(f.battle.State.Phase, -1);
    EXPECT_EQ(f.battle.State.Next_AutoSave, 0);
    EXPECT_EQ(f.battle.State.Last_Bleeding_Phase, 0);
    EXPECT_EQ(f.battle.State.LogText.Text(), "");
    EXPECT_FALSE(ComputeBattleCommandStates(f.battle).log);
    EXPECT_EQ(f.battle.State.Caption, "VESK");
    // The acting value is left as it was; with the phase at -1 it decodes to no row.
    EXPECT_EQ(f.battle.State.Acting_Combatant, 1);
    EXPECT_EQ(test::AutosaveFileOf(f.battle), "/tmp/auto.txt");
    EXPECT_EQ(f.battle.State.LastFilename, "/tmp/last.txt");
    EXPECT_FALSE(f.battle.Prefs.AutoSave);
    EXPECT_EQ(f.battle.State.SelectedIndex, -1) << "the editor shows no row that is gone";
    EXPECT_TRUE(f.screen.calls.empty()) << "the command that resets shows the battle";
}

// Phase -1 marks that no battle runs, since 0 is a phase a battle can be in. Next_AutoSave starts
// at 10 here, whereas a reset sets it to 0.
TEST(Rows, StartUpStateIsNoBattle) {
    Battle battle;
    EXPECT_EQ(battle.State.Phase, -1);
    EXPECT_EQ(battle.State.Next_AutoSave, 10);
    EXPECT_EQ(battle.CombatantCount, 0);
    EXPECT_EQ(battle.EventCount, 0);
    EXPECT_EQ(battle.State.LogText.Text(), "");
    EXPECT_TRUE(battle.Prefs.PromptForLogActions && battle.Prefs.AutoSave && battle.Prefs.AutoFetch);
}

}  // namespace
}  // namespace vesk
