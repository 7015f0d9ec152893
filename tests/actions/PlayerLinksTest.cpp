/*
 * Checks that the link stored in a combatant's PlayerToken behaves as battle data through undo,
 * cloning, deletion and the question asked on exit. Each test builds its own Fixture, runs
 * commands through f.context, and reads the outcome from f.battle, f.history and the calls
 * recorded by f.screen. A command takes its answers from the lists on f.screen, so a test queues
 * them before the command that asks.
 */
#include "actions/PlayerLinks.h"

#include "actions/CommandStates.h"
#include "actions/FileCommands.h"
#include "actions/ListOps.h"
#include "actions/Undo.h"
#include "support/Fixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using test::Fixture;

TEST(PlayerLinks, ALinkIsAStepOfTheSelectedCombatantAndANewOneReplacesIt) {
    Fixture f;
    f.AddCombatant("Orc");
    f.AddCombatant("Tomas");
    // Rows count from 1, so this picks Tomas; 0 further down means no selection.
    SelectRow(f.battle, 2);
    SetPlayerLink(f.context, "AAAAAAAAAAAAAAAAAAAAAA");
    EXPECT_EQ(f.battle.combatant(2).PlayerToken, "AAAAAAAAAAAAAAAAAAAAAA");
    EXPECT_TRUE(f.battle.combatant(1).PlayerToken.empty());
    // The caption depends on what the row held before: an empty token gives "Player's Link", a
    // token being replaced gives "New Link".
    EXPECT_EQ(ComputeHistoryCommandStates(&f.history).undoCaption, "Undo Player's Link (Tomas)");
    SetPlayerLink(f.context, "BBBBBBBBBBBBBBBBBBBBBB");
    EXPECT_EQ(f.battle.combatant(2).PlayerToken, "BBBBBBBBBBBBBBBBBBBBBB");
    EXPECT_EQ(ComputeHistoryCommandStates(&f.history).undoCaption, "Undo New Link (Tomas)");
    EXPECT_EQ(f.screen.refreshes, 2);

    // Without a selection nothing changes and no step is kept.
    SelectRow(f.battle, 0);
    SetPlayerLink(f.context, "CCCCCCCCCCCCCCCCCCCCCC");
    EXPECT_EQ(ComputeHistoryCommandStates(&f.history).undoCaption, "Undo New Link (Tomas)");
}

TEST(PlayerLinks, NewLinksRevokesEveryOneAndUndoBringsThemBack) {
    Fixture f;
    for (const char* name : {"Orc", "Tomas", "Ilse"}) f.AddCombatant(name);
    // Writing the tokens directly, not through SetPlayerLink, leaves the history empty, so CanUndo
    // below can show that a refused revoke records no step.
    f.battle.combatant(1).PlayerToken = "AAAAAAAAAAAAAAAAAAAAAA";
    f.battle.combatant(3).PlayerToken = "BBBBBBBBBBBBBBBBBBBBBB";
    // No: every link stays.
    f.screen.askAnswers.push_back(false);
    EXPECT_FALSE(RevokePlayerLinks(f.context));
    EXPECT_EQ(f.battle.combatant(1).PlayerToken, "AAAAAAAAAAAAAAAAAAAAAA");
    EXPECT_FALSE(f.history.CanUndo());
    f.screen.askAnswers.push_back(true);
    EXPECT_TRUE(RevokePlayerLinks(f.context));
    EXPECT_EQ(f.screen.CallsOf("Ask").size(), 2u);
    for (int row = 1; row <= 3; ++row) EXPECT_TRUE(f.battle.combatant(row).PlayerToken.empty()) << row;
    // One Undo must restore both tokens, which holds only if the revoke is a single step, not one
    // per combatant.
    Undo(f.context);
    EXPECT_EQ(f.battle.combatant(1).PlayerToken, "AAAAAAAAAAAAAAAAAAAAAA");
    EXPECT_EQ(f.battle.combatant(3).PlayerToken, "BBBBBBBBBBBBBBBBBBBBBB");
}

// A link belongs to one combatant: its clone gets none, and deleting a row keeps each link with its
// own combatant.
TEST(PlayerLinks, CloneGivesNoLinkAndDeleteKeepsEachLinkWithItsCombatant) {
    Fixture f;
    for (const char* name : {"Orc", "Tomas", "Ilse"}) f.AddCombatant(name);
    f.battle.combatant(2).PlayerToken = "AAAAAAAAAAAAAAAAAAAAAA";
    f.battle.combatant(3).PlayerToken = "BBBBBBBBBBBBBBBBBBBBBB";
    SelectRow(f.battle, 2);
    ASSERT_TRUE(CloneCombatant(f.context));
    // The clone lands after the three existing rows, so Ilse stays at row 3 for the deletion
    // below.
    EXPECT_EQ(f.battle.combatant(4).Name, "Tomas 1");
    EXPECT_TRUE(f.battle.combatant(4).PlayerToken.empty());

    SelectRow(f.battle, 1);
    f.screen.askAnswers.push_back(true);
    ASSERT_TRUE(DeleteSelectedCombatant(f.context));
    // Removing row 1 moves Tomas from 2 to 1 and Ilse from 3 to 2. A token tied to its row number
    // would now sit beside the wrong name.
    EXPECT_EQ(f.battle.combatant(1).Name, "Tomas");
    EXPECT_EQ(f.battle.combatant(1).PlayerToken, "AAAAAAAAAAAAAAAAAAAAAA");
    EXPECT_EQ(f.battle.combatant(2).PlayerToken, "BBBBBBBBBBBBBBBBBBBBBB");
}

// A link is kept beside the battle file: a new one is a change that Exit offers to save.
TEST(PlayerLinks, ANewLinkIsAChangeToSave) {
    test::TempFolder folder;
    Fixture f;
    f.AddCombatant("Tomas");
    f.screen.saveFileAnswers.push_back(folder.File("party.txt"));
    ASSERT_TRUE(SaveBattleAs(f.context));
    // Leaving right after the save asks nothing, so the question counted at the end can come only
    // from the new link.
    EXPECT_TRUE(ConfirmExit(f.context));
    EXPECT_TRUE(f.screen.CallsOf("AskYesNoCancel").empty());
    SelectRow(f.battle, 1);
    SetPlayerLink(f.context, "AAAAAAAAAAAAAAAAAAAAAA");
    f.screen.yesNoCancelAnswers.push_back(Answer::Cancel);
    EXPECT_FALSE(ConfirmExit(f.context));
    EXPECT_EQ(f.screen.CallsOf("AskYesNoCancel").size(), 1u);
}

}  // namespace
}  // namespace vesk
