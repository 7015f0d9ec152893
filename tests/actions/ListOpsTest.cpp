/*
 * Checks the commands that add, clone and delete combatants and the one that empties the battle. A
 * test sets up a battle, puts the selection in State.SelectedIndex, queues replies to the coming
 * questions in screen.askAnswers, runs the command, then reads the battle and the recorded screen
 * calls. SelectedIndex counts from 0, with -1 for no selection, while table rows, Acting_Combatant
 * and ParryAt count from 1, so row 3 is index 2. Deletion has the most to keep in step, since
 * later rows move up and whatever refers to them must follow.
 */
#include "actions/CommandStates.h"
#include "actions/FileCommands.h"
#include "actions/ListOps.h"
#include "support/Fixture.h"
#include "support/LogRtf.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesk {
namespace {

// Gives the names in row order, so one comparison checks both who is left and where. An empty
// battle gives an empty list.
std::vector<std::string> Names(const Battle& battle) {
    std::vector<std::string> names;
    for (int row = 1; row <= battle.CombatantCount; ++row) names.push_back(battle.combatant(row).Name);
    return names;
}

TEST(ListOps, NewMakesUniqueUnnamedCombatantsAndSelectsThem) {
    test::Fixture f;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(NewCombatant(f.context));
    // The first takes the bare name and numbering starts at 1 with the second, so three calls end
    // at 2.
    EXPECT_EQ(Names(f.battle),
              (std::vector<std::string>{"Unnamed Combatant", "Unnamed Combatant 1", "Unnamed Combatant 2"}));
    const Combatant& c = f.battle.combatant(3);
    EXPECT_EQ(c.Delay, 30);
    EXPECT_EQ(c.MV, 100);
    EXPECT_EQ(c.AT, 0);
    EXPECT_EQ(c.ParryAt, 0);
    EXPECT_EQ(c.CurHp, 0);
    EXPECT_EQ(f.battle.State.SelectedIndex, 2);
    // Each new combatant is shown once, with the focus in its name.
    EXPECT_EQ(f.screen.calls, (std::vector<std::string>{"FocusName", "Refresh", "FocusName", "Refresh",
                                                        "FocusName", "Refresh"}));
}

TEST(ListOps, NewStartsFromAnEmptyRow) {
    test::Fixture f;
    // Row 1 is still past the end of the empty list here, so this plants leftovers in the row that
    // the new combatant will take over.
    f.battle.combatant(1).Notes = "stale";
    ASSERT_TRUE(NewCombatant(f.context));
    EXPECT_EQ(f.battle.combatant(1).Notes, "");
}

TEST(ListOps, CloneCopiesEverythingUnderTheNextName) {
    test::Fixture f;
    const int row = f.AddCombatant("Orc 3");
    f.AddCombatant("Orc 4");
    // The reference is read again after the clone, so it relies on an added row leaving the
    // earlier ones where they are in memory.
    Combatant& orc = f.battle.combatant(row);
    orc.NextAction = 17;
    orc.Saves = 2;
    orc.ParryAt = 2;
    orc.MustParry = "0 1,";
    orc.BonusPenalty = "10 3,";
    orc.Notes = "big";
    orc.HiddenFromPlayers = true;  // a second hidden orc is as secret as the first
    f.battle.State.SelectedIndex = 0;
    ASSERT_TRUE(CloneCombatant(f.context));
    ASSERT_EQ(f.battle.CombatantCount, 3);
    // A copy, so that giving it the Orc's name below leaves the battle alone. With the name evened
    // out, one comparison covers the remaining fields.
    Combatant clone = f.battle.combatant(3);
    EXPECT_EQ(clone.Name, "Orc 5") << "Orc 4 is taken";
    clone.Name = orc.Name;
    EXPECT_EQ(clone, orc);
    EXPECT_EQ(f.battle.State.SelectedIndex, 2);
}

TEST(ListOps, CloneAndNewAddNothingToAFullTable) {
    test::Fixture f;
    while (f.battle.CombatantCount < kMaxRows) f.AddCombatant("X " + std::to_string(f.battle.CombatantCount));
    f.battle.State.SelectedIndex = 0;
    EXPECT_FALSE(CloneCombatant(f.context));
    EXPECT_FALSE(NewCombatant(f.context));
    EXPECT_EQ(f.battle.CombatantCount, kMaxRows);
    // Both refused commands still refresh the screen once.
    EXPECT_EQ(f.screen.calls, (std::vector<std::string>{"Refresh", "Refresh"})) << "no focus for a name";
}

TEST(ListOps, CloneNeedsASelection) {
    test::Fixture f;
    f.AddCombatant("A");
    f.battle.State.SelectedIndex = -1;
    EXPECT_FALSE(CloneCombatant(f.context));
    EXPECT_EQ(f.battle.CombatantCount, 1);
}

TEST(ListOps, DeleteSelectsTheEntryThatTakesItsPlace) {
    struct Case {
        int count;
        int selected;
        int expectedSelection;  // -1: the editor is cleared
        std::vector<std::string> left;
    };
    // Deleting index 1 of four moves C up into index 1, which stays selected. Deleting the last,
    // index 3, has nothing to move up, so the selection falls back to 2.
    const Case cases[] = {
        {4, 1, 1, {"A", "C", "D"}},
        {4, 3, 2, {"A", "B", "C"}},
        {1, 0, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        test::Fixture f;
        const char* names[] = {"A", "B", "C", "D"};
        for (int i = 0; i < c.count; ++i) f.AddCombatant(names[i]);
        f.battle.State.SelectedIndex = static_cast<std::int16_t>(c.selected);
        f.screen.askAnswers = {true};
        ASSERT_TRUE(DeleteSelectedCombatant(f.context));
        EXPECT_EQ(Names(f.battle), c.left);
        EXPECT_EQ(f.battle.State.SelectedIndex, c.expectedSelection);
        EXPECT_EQ(f.screen.calls.back(), "Refresh");
    }
}

TEST(ListOps, DeleteAsksLogsAndFixesReferences) {
    test::Fixture f;
    f.AddCombatant("A");
    f.AddCombatant("B{1}");
    f.AddCombatant("C");
    // C parries B, who is about to go, and A parries C, whose row will change from 3 to 2. The
    // first reference must be cleared along with its Parry value, the second must be lowered by
    // one.
    f.battle.combatant(3).ParryAt = 2;
    f.battle.combatant(3).Parry = 20;
    f.battle.combatant(1).ParryAt = 3;
    f.battle.State.SelectedIndex = 1;
    // The replies are used up in order: the first call is declined and must change nothing, the
    // second is confirmed.
    f.screen.askAnswers = {false, true};

    EXPECT_FALSE(DeleteSelectedCombatant(f.context));
    EXPECT_EQ(f.battle.CombatantCount, 3);
    EXPECT_EQ(f.battle.State.LogText.Text(), "");

    EXPECT_TRUE(DeleteSelectedCombatant(f.context));
    EXPECT_EQ(f.screen.CallsOf("Ask"),
              (std::vector<std::string>{"Ask: Really delete B{1}? [Confirm Combatant Deletion]",
                                        "Ask: Really delete B{1}? [Confirm Combatant Deletion]"}));
    // The log holds RTF, where braces are control characters, so they are escaped here but stand
    // bare in the question above. No phase was set, hence the -1.
    EXPECT_EQ(f.battle.State.LogText.Text(), test::LogEntry(-1, "B\\{1\\} deleted."));
    EXPECT_EQ(f.battle.combatant(2).ParryAt, 0);
    EXPECT_EQ(f.battle.combatant(2).Parry, 0);
    EXPECT_EQ(f.battle.combatant(1).ParryAt, 2);
    EXPECT_TRUE(ComputeBattleCommandStates(f.battle).log);
}

// During a battle the clock must keep acting for the same combatant after a deletion.
TEST(ListOps, DeleteDuringABattleKeepsTheActorInStep) {
    struct Case {
        const char* what;
        int deleted;      // row
        int actorBefore;  // Acting_Combatant
        int actorAfter;
        std::string actionLabel;  // the actor's name; the event's text is left to the clock
        bool clockMoves;
    };
    // Deleting A moves C from row 3 to row 2, and the actor's number follows. Deleting B, the
    // actor, makes the clock pick C, due at 15 before A at 20, and C is then in row 2 as well. The
    // -1 of a due event is not a row and must not be shifted.
    const Case cases[] = {
        {"a row before the actor", 1, 3, 2, "C", false},
        {"a row after the actor", 3, 2, 2, "B", false},
        {"the actor itself: the clock chooses afresh", 2, 2, 2, "C", true},
        {"an event is due", 1, -1, -1, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::Fixture f;
        f.AddCombatant("A");
        f.AddCombatant("B");
        f.AddCombatant("C");
        f.AddEvent(40, "Rain");
        f.battle.combatant(1).NextAction = 20;
        f.battle.combatant(2).NextAction = 10;
        f.battle.combatant(3).NextAction = 15;
        f.battle.State.Phase = 10;
        f.battle.State.Acting_Combatant = c.actorBefore;
        f.battle.Prefs.AutoFetch = false;
        f.battle.State.Next_AutoSave = 20;
        f.battle.State.SelectedIndex = static_cast<std::int16_t>(c.deleted - 1);
        f.screen.askAnswers = {true};
        ASSERT_TRUE(DeleteSelectedCombatant(f.context));
        EXPECT_EQ(f.battle.State.Acting_Combatant, c.actorAfter);
        // The setup leaves ActionText unset, so a name here was written by the deletion itself.
        EXPECT_EQ(f.battle.State.ActionText, c.actionLabel);
        EXPECT_EQ(f.battle.State.Phase, c.clockMoves ? 15 : 10);
        // One refresh is expected even in the case where the clock moves too.
        EXPECT_EQ(f.screen.refreshes, 1);
    }
}

TEST(ListOps, DeletingTheLastActorOfABattleLeavesNobodyActing) {
    test::Fixture f;
    f.AddCombatant("A");
    f.battle.State.Phase = 10;
    f.battle.State.Acting_Combatant = 1;
    f.battle.State.ActionText = "A";
    f.battle.State.SelectedIndex = 0;
    f.screen.askAnswers = {true};
    ASSERT_TRUE(DeleteSelectedCombatant(f.context));
    // Rows start at 1, so 0 names nobody. It differs from -1, which stands for a due event.
    EXPECT_EQ(f.battle.State.Acting_Combatant, 0);
    EXPECT_EQ(f.battle.State.Phase, 10) << "no clock move over an empty battle";
    EXPECT_EQ(f.battle.State.ActionText, "") << "the bar shows no battle";
    EXPECT_EQ(f.screen.refreshes, 1);
}

TEST(ListOps, ZapBattleEmptiesEverythingAfterYes) {
    test::Fixture f;
    f.AddCombatant("A");
    f.AddEvent(10, "Rain");
    f.battle.State.Phase = 30;
    f.battle.State.LogText.Replace("x");
    f.battle.State.SelectedIndex = 0;
    // Saved, so that nothing would be lost: the question is the one it always was.
    test::TempFolder folder;
    f.screen.saveFileAnswers = {folder.File("rain.txt")};
    ASSERT_TRUE(SaveBattleAs(f.context));
    // Drops what saving recorded, so that the comparison below sees the calls of the declined zap
    // alone.
    f.screen.calls.clear();
    f.screen.askAnswers = {false, true};
    EXPECT_FALSE(ZapBattle(f.context));
    EXPECT_EQ(f.battle.CombatantCount, 1);
    EXPECT_EQ(f.battle.State.SelectedIndex, 0);
    // Declining keeps the data and the selection but still refreshes.
    EXPECT_EQ(f.screen.calls,
              (std::vector<std::string>{"Ask: Really zap all current data? [VESK]", "Refresh"}));

    EXPECT_TRUE(ZapBattle(f.context));
    EXPECT_EQ(f.battle.CombatantCount, 0);
    EXPECT_EQ(f.battle.EventCount, 0);
    // A phase of -1 means that no battle is running, unlike 0, which is a phase the clock can
    // hold.
    EXPECT_EQ(f.battle.State.Phase, -1);
    EXPECT_EQ(f.battle.State.Next_AutoSave, 0);
    EXPECT_EQ(f.battle.State.LogText.Text(), "");
    // Compares just the last two calls, as the list still holds those of the declined attempt.
    // That attempt left two, so stepping back by two stays within the list.
    const std::vector<std::string> tail(f.screen.calls.end() - 2, f.screen.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Ask: Really zap all current data? [VESK]", "Refresh"}));
    EXPECT_EQ(f.battle.State.SelectedIndex, -1) << "the editor is emptied";
}

}  // namespace
}  // namespace vesk
