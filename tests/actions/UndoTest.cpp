#include "actions/CommandStates.h"
#include "actions/Damage.h"
#include "actions/DamageForm.h"
#include "actions/Editor.h"
#include "actions/FileCommands.h"
#include "actions/HideFromPlayers.h"
#include "actions/HistoryForm.h"
#include "actions/ListOps.h"
#include "actions/TakeSaveNothing.h"
#include "actions/Undo.h"
#include "engine/History.h"
#include "storage/BattleFile.h"
#include "support/Fixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

using test::Fixture;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Two combatants in a running battle, Grûk acting and in the editor, no prompt for the action.
struct Battle2 : Fixture {
    int gruk = AddCombatant("Gr\u00fbk");
    int orc = AddCombatant("Orc 2", 30, 30);
    Battle2() {
        battle.Prefs.PromptForLogActions = false;
        battle.Prefs.AutoSave = false;
        battle.combatant(gruk).Delay = 10;
        battle.combatant(orc).Delay = 12;
        battle.combatant(orc).NextAction = 5;
        battle.State.Phase = 3;
        battle.State.Acting_Combatant = gruk;
        battle.State.WsText = "4";
        SelectRow(battle, gruk);
        for (int i = 0; i < 20; ++i) dice.Add(50);
    }
    HistoryCommandStates States() const { return ComputeHistoryCommandStates(&history); }
};

TEST(Undo, NamesTheStepAndTakesItBackWithoutRollingOrAsking) {
    Battle2 f;
    EXPECT_FALSE(f.States().undo);
    EXPECT_EQ(f.States().undoCaption, "Undo");
    const Battle before = f.battle;
    Take(f.context);
    ASSERT_EQ(f.history.size(), 1u);
    EXPECT_TRUE(f.States().undo);
    EXPECT_FALSE(f.States().redo);
    EXPECT_EQ(f.States().undoCaption, "Undo Take (Gr\u00fbk)");
    const Battle after = f.battle;

    f.screen.calls.clear();
    Undo(f.context);
    EXPECT_EQ(f.battle.Combatants, before.Combatants);
    EXPECT_EQ(f.battle.State.Phase, before.State.Phase);
    EXPECT_EQ(f.battle.State.Acting_Combatant, before.State.Acting_Combatant);
    EXPECT_EQ(f.battle.State.WsText, "4");
    EXPECT_EQ(f.battle.State.LogText.Text(), "");
    EXPECT_EQ(f.States().redoCaption, "Redo Take (Gr\u00fbk)");
    EXPECT_FALSE(f.States().undo);
    // Only the one refresh: no file dialog, no question, no message.
    EXPECT_EQ(f.screen.calls, (std::vector<std::string>{"Refresh"}));

    Redo(f.context);
    EXPECT_EQ(f.battle.Combatants, after.Combatants);
    EXPECT_EQ(f.battle.State.Phase, after.State.Phase);
    EXPECT_EQ(f.battle.State.LogText.Text(), after.State.LogText.Text());
    EXPECT_EQ(f.States().undoCaption, "Undo Take (Gr\u00fbk)");
}

// The battle bar's Save holds the action: its step must not read as a file saved.
TEST(Undo, SavingTheActionIsNamedSaveAction) {
    Battle2 f;
    f.battle.combatant(f.gruk).Saves = 1;
    SaveAction(f.context);
    EXPECT_EQ(f.States().undoCaption, "Undo Save Action (Gr\u00fbk)");
}

// A long name is cut in the Edit menu, a character at a time: never inside one.
TEST(Undo, TheMenuCutsALongName) {
    struct Case {
        std::string name;
        std::string shown;
    };
    const std::string w31(31, 'W');
    const std::string u31 = [] {
        std::string u;
        for (int i = 0; i < 31; ++i) u += "\u00fb";
        return u;
    }();
    const Case cases[] = {
        {w31 + "W", w31 + "W"},
        {w31 + "WW", w31 + "\u2026"},
        {std::string(300, 'W'), w31 + "\u2026"},
        {u31 + "\u00fb", u31 + "\u00fb"},
        {u31 + "\u00fb\u00fb", u31 + "\u2026"},
    };
    for (const Case& c : cases) {
        Battle2 f;
        f.battle.combatant(f.gruk).Name = c.name;
        Take(f.context);
        EXPECT_EQ(f.States().undoCaption, "Undo Take (" + c.shown + ")") << c.name;
        Undo(f.context);
        EXPECT_EQ(f.States().redoCaption, "Redo Take (" + c.shown + ")") << c.name;
    }
}

TEST(Undo, DamageIsNamedAfterItsTarget) {
    Battle2 f;
    f.screen.damageDialog = [](DamageForm& form) {
        form.ChooseTarget(1);
        form.SetText(DamageBox::Hits, "7");
        return form.Ok();
    };
    DamageFromMainWindow(f.context);
    EXPECT_EQ(f.States().undoCaption, "Undo Damage (Orc 2)");
    Undo(f.context);
    EXPECT_EQ(f.battle.combatant(f.orc).CurHp, 30);
    EXPECT_EQ(f.States().redoCaption, "Redo Damage (Orc 2)");
}

TEST(Undo, HidingFromThePlayersIsAStep) {
    Battle2 f;
    SetHiddenFromPlayers(f.context, true);
    EXPECT_EQ(f.States().undoCaption, "Undo Hide from Players (Gr\u00fbk)");
    Undo(f.context);
    EXPECT_FALSE(f.battle.combatant(f.gruk).HiddenFromPlayers);
    Redo(f.context);
    EXPECT_TRUE(f.battle.combatant(f.gruk).HiddenFromPlayers);
    SetHiddenFromPlayers(f.context, false);
    EXPECT_EQ(f.States().undoCaption, "Undo Show to Players (Gr\u00fbk)");
}

TEST(Undo, KeystrokesInOneBoxAreOneStep) {
    Battle2 f;
    for (const char* text : {"G", "Gr", "Gro", "Grok"}) WriteFieldText(f.context, EditorField::Name, text);
    ASSERT_EQ(f.history.size(), 1u);
    EXPECT_EQ(f.States().undoCaption, "Undo Edit Name (Grok)");
    // Another box, then the first box again: each is a step of its own.
    WriteFieldText(f.context, EditorField::CurHp, "1");
    WriteFieldText(f.context, EditorField::CurHp, "15");
    WriteFieldText(f.context, EditorField::Name, "Grokk");
    ASSERT_EQ(f.history.size(), 3u);

    Undo(f.context);
    EXPECT_EQ(f.battle.combatant(f.gruk).Name, "Grok");
    Undo(f.context);
    EXPECT_EQ(f.battle.combatant(f.gruk).CurHp, 20);
    Undo(f.context);
    EXPECT_EQ(f.battle.combatant(f.gruk).Name, "Gr\u00fbk");

    // After an undo the next keystroke starts a step of its own, even in the same box.
    Redo(f.context);
    WriteFieldText(f.context, EditorField::Name, "Grokx");
    EXPECT_EQ(f.history.size(), 2u);
    Undo(f.context);
    EXPECT_EQ(f.battle.combatant(f.gruk).Name, "Grok");

    // A box typed back to what it held is no step.
    WriteFieldText(f.context, EditorField::Notes, "x");
    WriteFieldText(f.context, EditorField::Notes, "");
    EXPECT_EQ(f.history.Point(), 1u);
}

TEST(Undo, ChoicesInOneListJoinLikeKeystrokes) {
    Battle2 f;
    WriteFieldChoice(f.context, EditorField::AT, 4);
    WriteFieldChoice(f.context, EditorField::AT, 9);
    ASSERT_EQ(f.history.size(), 1u);
    EXPECT_EQ(f.battle.combatant(f.gruk).AT, 10);
    Undo(f.context);
    EXPECT_EQ(f.battle.combatant(f.gruk).AT, 1);
}

TEST(Undo, ANewStepDropsWhatCouldBeRedone) {
    Battle2 f;
    NewCombatant(f.context);
    NewCombatant(f.context);
    Undo(f.context);
    ASSERT_TRUE(f.history.CanRedo());
    Take(f.context);
    EXPECT_FALSE(f.history.CanRedo());
    EXPECT_EQ(f.history.size(), 2u);
    EXPECT_EQ(StepName(f.history.Describe(1)), "Take (Gr\u00fbk)");
    Undo(f.context);
    Undo(f.context);
    EXPECT_EQ(f.battle.CombatantCount, 2);
}

TEST(Undo, BringsBackTheSelectionTheStepBeganAndEndedWith) {
    Battle2 f;
    SelectRow(f.battle, f.orc);
    NewCombatant(f.context);  // selects the new row 3
    SelectCombatant(f.context, f.gruk - 1);
    Take(f.context);  // the orc acts next and, fetched, is selected
    ASSERT_EQ(SelectedRow(f.battle), f.orc);
    EXPECT_EQ(f.history.size(), 2u) << "selecting is no step";
    const int selected[] = {f.gruk, f.orc, 3, f.orc};  // undone twice, then redone twice
    for (int i = 0; i < 4; ++i) {
        if (i < 2)
            Undo(f.context);
        else
            Redo(f.context);
        EXPECT_EQ(SelectedRow(f.battle), selected[i]) << i;
    }
}

// Undoing Open brings back the battle before it with its own file, so that a Save then writes
// that file and never the one just opened.
TEST(Undo, OpenUndoneBringsBackTheFormerBattleAndItsFile) {
    TempFolder folder;
    Fixture f;
    f.battle.Prefs.AutoSave = false;
    const std::string mine = folder.File("mine.txt");
    const std::string theirs = folder.File("theirs.txt");
    {
        Fixture other;
        other.AddCombatant("Dragon");
        WriteBytes(theirs, BattleFileText(other.battle));
    }
    f.AddCombatant("Guard");
    f.screen.saveFileAnswers = {mine};
    ASSERT_TRUE(SaveBattleAs(f.context));
    const std::string theirsBytes = ReadBytes(theirs);

    f.screen.askAnswers = {true};
    f.screen.openFileAnswers = {theirs};
    OpenBattle(f.context);
    ASSERT_EQ(f.battle.combatant(1).Name, "Dragon");
    EXPECT_EQ(ComputeHistoryCommandStates(&f.history).undoCaption, "Undo Open");

    Undo(f.context);
    EXPECT_EQ(f.battle.CombatantCount, 1);
    EXPECT_EQ(f.battle.combatant(1).Name, "Guard");
    ASSERT_NE(OwnFile(f.battle), nullptr);
    EXPECT_EQ(*OwnFile(f.battle), mine);
    EXPECT_EQ(f.battle.State.Caption, "VESK - mine.txt");

    f.battle.combatant(1).Name = "Captain";
    ASSERT_TRUE(SaveCurrent(f.context));
    EXPECT_EQ(ReadBytes(theirs), theirsBytes);
    EXPECT_NE(ReadBytes(mine).find("Captain"), std::string::npos);
}

// Saving is no step: undoing the step before it leaves the file the battle was saved into.
TEST(Undo, SaveIsNoStepAndStaysSaved) {
    TempFolder folder;
    Battle2 f;
    Take(f.context);
    const std::string path = folder.File("battle.txt");
    f.screen.saveFileAnswers = {path};
    ASSERT_TRUE(SaveBattleAs(f.context));
    EXPECT_EQ(f.history.size(), 1u);
    EXPECT_EQ(f.States().undoCaption, "Undo Take (Gr\u00fbk)");
    Undo(f.context);
    EXPECT_EQ(f.battle.State.LastFilename, path);
    ASSERT_NE(OwnFile(f.battle), nullptr);
    EXPECT_EQ(*OwnFile(f.battle), path);
    EXPECT_EQ(f.battle.State.Caption, "VESK - battle.txt");
    // The battle no longer is what the file holds.
    EXPECT_NE(BattleFileText(f.battle), ReadBytes(path));
    ASSERT_NE(f.battle.Files.LastText(path), nullptr);
    EXPECT_EQ(f.battle.Files.LastText(path)->battle, ReadBytes(path));
}

TEST(Undo, TheOldestStepsGoBeyondTheCapacity) {
    Battle battle;
    History history(battle, 3);
    for (int i = 1; i <= 5; ++i) {
        battle.State.Phase = i;
        history.Record(battle, "Step " + std::to_string(i), "", i);
    }
    EXPECT_EQ(history.size(), 3u);
    EXPECT_EQ(history.Describe(0).what, "Step 3");
    history.GoTo(battle, 0);
    EXPECT_EQ(battle.State.Phase, 2);
    EXPECT_FALSE(history.CanUndo());
    history.GoTo(battle, 99);
    EXPECT_EQ(battle.State.Phase, 5);
}

TEST(Undo, KeepsTenThousandStepsByDefault) {
    Battle battle;
    History history(battle);
    for (int i = 1; i <= 10001; ++i) {
        battle.State.Next_AutoSave = i;
        history.Record(battle, "Step", "", 0);
    }
    EXPECT_EQ(history.size(), 10001u);
}

// A line is what the step holds, never the log's text: an action typed as "C:\par now" (the
// log's own paragraph mark) shows nowhere in it.
TEST(HistoryWindow, ALineIsTheStepAndNotTheLog) {
    Battle2 f;
    f.battle.Prefs.PromptForLogActions = true;
    f.screen.inputAnswers = {std::string("C:\\par now")};
    Take(f.context);
    ASSERT_NE(f.battle.State.LogText.Text().find("C:"), std::string::npos);
    const HistoryForm form(f.history);
    EXPECT_EQ(form.Lines().back(), (HistoryLine{"3", "Take", "Gr\u00fbk"}));
}

TEST(HistoryWindow, ListsThePointsAndGoesToTheChosenOne) {
    Battle2 f;
    Take(f.context);                                     // logs a line
    WriteFieldText(f.context, EditorField::Bleed, "3");  // logs nothing; the orc is fetched
    f.screen.historyDialog = [](HistoryForm& form) {
        EXPECT_EQ(form.Lines(),
                  (std::vector<HistoryLine>{
                      {"", "Start", ""}, {"3", "Take", "Gr\u00fbk"}, {"5", "Edit Bleed", "Orc 2"}}));
        EXPECT_EQ(form.Current(), 2);
        form.Choose(7);  // no such line
        EXPECT_EQ(form.Chosen(), -1);
        form.Choose(1);
        return true;
    };
    ShowHistory(f.context);
    EXPECT_EQ(f.history.Point(), 1u);
    EXPECT_EQ(f.battle.combatant(f.orc).Bleed, 0);
    EXPECT_NE(f.battle.State.LogText.Text(), "");

    // Closed without a choice, the battle stays where it is.
    f.screen.historyDialog = [](HistoryForm& form) {
        form.Choose(0);
        return false;
    };
    ShowHistory(f.context);
    EXPECT_EQ(f.history.Point(), 1u);
}

}  // namespace
}  // namespace vesk
