/*
 * Checks opening, appending, saving and autosaving battle files. A test queues the answers the
 * fake screen will give, runs a command, and compares the battle's state and the recorded screen
 * calls. Files to be read come from a second Fixture, written with the same BattleFileText that
 * saved files are compared against. Open clears the current battle before a file is chosen and
 * then loads into the empty one; Append keeps the battle and puts the file's rows behind it,
 * adjusting names, references and phases to fit.
 */
#include "actions/CommandStates.h"
#include "actions/FileCommands.h"
#include "actions/TakeSaveNothing.h"
#include "engine/Clock.h"
#include "engine/Records.h"
#include "storage/BattleFile.h"
#include "storage/BattleFileSamples.h"
#include "support/Fixture.h"
#include "support/LogRtf.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vesk {
namespace {

using test::Fixture;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Index of the first call that starts with prefix, or -1.
int CallIndex(const test::FakeScreen& screen, const std::string& prefix) {
    // rfind with start position 0 can match only at the very beginning, so this tests for a prefix
    // and does not search the whole call.
    const auto found = std::find_if(screen.calls.begin(), screen.calls.end(),
                                    [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
    return found == screen.calls.end() ? -1 : static_cast<int>(found - screen.calls.begin());
}

// GoogleTest builds a new object for each test, so the battle in f and the files in folder are not
// shared between tests.
class FileCommands : public ::testing::Test {
protected:
    // Writes a battle file built by fill into the temporary folder.
    template <typename Fill>
    std::string FileOf(const std::string& name, Fill fill) {
        // A separate fixture is filled, so preparing a file leaves the battle under test
        // untouched.
        Fixture source;
        fill(source);
        const std::string path = folder.File(name);
        WriteBytes(path, BattleFileText(source.battle));
        return path;
    }

    Fixture f;
    TempFolder folder;
};

// A battle that is in its file loses nothing: the question is the one it always was.
TEST_F(FileCommands, OpenAnsweredNoChangesNothing) {
    f.AddCombatant("Guard");
    f.screen.saveFileAnswers = {folder.File("guard.txt")};
    // The save has to succeed for this test to mean anything: a battle with unsaved changes gets
    // the yes/no/cancel question instead of the plain one.
    ASSERT_TRUE(SaveBattleAs(f.context));
    f.screen.calls.clear();
    f.screen.askAnswers = {false};
    OpenBattle(f.context);
    EXPECT_EQ(f.screen.calls,
              (std::vector<std::string>{"Ask: Really load over current data? [VESK]", "Refresh"}));
    EXPECT_EQ(f.battle.CombatantCount, 1);
}

TEST_F(FileCommands, OpenAnsweredYesThenCancelledLeavesTheBattleEmpty) {
    f.AddCombatant("Guard");
    f.AddEvent(3, "Horn");
    f.battle.State.Phase = 20;
    f.battle.State.LastFilename = "/old/last.txt";
    f.battle.State.SelectedIndex = 0;
    // The battle was never saved, so the three-way question comes up; No goes on without saving.
    f.screen.yesNoCancelAnswers = {Answer::No};
    // The battle is already cleared when the chooser opens, so cancelling here does not bring it
    // back.
    f.screen.openFileAnswers = {std::nullopt};
    OpenBattle(f.context);
    EXPECT_EQ(f.battle.CombatantCount, 0);
    EXPECT_EQ(f.battle.EventCount, 0);
    EXPECT_EQ(f.battle.State.Phase, -1);
    EXPECT_EQ(f.battle.State.Caption, "VESK");
    EXPECT_EQ(f.battle.State.SelectedIndex, -1) << "the editor is emptied";
    EXPECT_GE(CallIndex(f.screen, "ChooseOpenFile: Load combat '/old/last.txt'"), 0);
    // The last file name outlives the clearing, because the chooser offers it as its starting
    // point.
    EXPECT_EQ(f.battle.State.LastFilename, "/old/last.txt");
}

// Once the battle is cleared, the window must stop offering the old actor's commands even when
// no file is chosen.
TEST_F(FileCommands, OpenThatStopsAfterTheClearingShowsTheEmptyBattle) {
    struct Case {
        const char* what;
        std::optional<std::string> answer;
    };
    // An empty name counts as a cancel: both stop after the clearing and must leave the same empty
    // window.
    for (const Case& c : {Case{"cancel", std::nullopt}, Case{"empty name", std::string()}}) {
        Fixture g;
        g.AddCombatant("Guard");
        // Phase, actor, action text, stun and WS text are all set, so anything that survives the
        // clearing shows up in the checks below.
        g.battle.State.Phase = 20;
        g.battle.State.Acting_Combatant = 1;
        g.battle.State.ActionText = "Guard";
        g.battle.combatant(1).Stuns = 1;
        g.battle.State.WsText = "5";
        g.screen.yesNoCancelAnswers = {Answer::No};
        g.screen.openFileAnswers = {c.answer};
        OpenBattle(g.context);
        const int chosen = CallIndex(g.screen, "ChooseOpenFile");
        ASSERT_GE(chosen, 0) << c.what;
        // Looks only from the chooser call onwards; a Refresh recorded before it would not prove
        // that the cleared battle was shown.
        const auto after = [&](const std::string& call) {
            const auto from = g.screen.calls.begin() + chosen;
            return std::find(from, g.screen.calls.end(), call) != g.screen.calls.end();
        };
        EXPECT_TRUE(after("Refresh")) << c.what;
        EXPECT_EQ(g.screen.calls.back(), "Refresh") << c.what;
        EXPECT_FALSE(ComputeBattleCommandStates(g.battle).take) << c.what;
        EXPECT_FALSE(ComputeCombatantCommandStates(g.battle).haveCombatants) << c.what;
        EXPECT_EQ(g.battle.State.ActionText, "") << c.what;
        EXPECT_EQ(ComputeBattleBarTexts(g.battle).status, "") << c.what;
        // Clearing sets the WS box to "0", not to empty text.
        EXPECT_EQ(g.battle.State.WsText, "0") << c.what;
    }
}

TEST_F(FileCommands, OpenLoadsTheBattleAndPicksTheActorAgain) {
    const std::string path = FileOf("fight.txt", [](Fixture& s) {
        s.AddCombatant("Slow");
        s.AddCombatant("Quick");
        // The file is at phase 37, so Quick at 38 is due before Slow at 45. After loading, the
        // clock must move on to 38 and pick row 2.
        s.battle.combatant(1).NextAction = 45;
        s.battle.combatant(2).NextAction = 38;
        s.AddEvent(60, "Reinforcements");
        s.battle.State.Phase = 37;
        s.battle.State.Last_Bleeding_Phase = 0;
    });
    // The autosave file is kept apart from the battle's own file, and opening another battle must
    // not change it.
    test::SetAutosaveFile(f.battle, "/keep/auto.txt");
    // The log of an earlier battle whose combatants were all deleted.
    f.battle.State.LogText.Replace(test::LogEntry(12, "Orc deleted."));
    f.screen.openFileAnswers = {path};
    OpenBattle(f.context);

    EXPECT_TRUE(f.screen.CallsOf("Ask").empty()) << "an empty battle is not asked about";
    EXPECT_EQ(f.battle.State.LogText.Text(), "");
    EXPECT_FALSE(ComputeBattleCommandStates(f.battle).log);
    EXPECT_EQ(f.battle.CombatantCount, 2);
    EXPECT_EQ(f.battle.EventCount, 1);
    EXPECT_EQ(f.battle.State.LastFilename, path);
    EXPECT_EQ(test::AutosaveFileOf(f.battle), "/keep/auto.txt");
    // Nothing in the saved battle sets this value here; 40 is the next ten after the loaded phase
    // 37.
    EXPECT_EQ(f.battle.State.Next_AutoSave, 40);
    EXPECT_EQ(f.battle.State.Phase, 38);
    EXPECT_EQ(f.battle.State.Acting_Combatant, 2);
    EXPECT_EQ(f.battle.State.Caption, "VESK - fight.txt");
    EXPECT_EQ(f.screen.CallsOf("Caption: Loading from file '" + path + "'...").size(), 1u);
    EXPECT_EQ(f.battle.State.SelectedIndex, 1) << "the clock fetches the acting combatant into the editor";
    EXPECT_EQ(f.battle.State.ActionText, "Quick");
    // The opened battle is shown once, as the clock has chosen again.
    EXPECT_EQ(f.screen.calls.back(), "Refresh");
    EXPECT_EQ(f.screen.refreshes, 1);
}

TEST_F(FileCommands, OpenRefusesAFileOfAnotherFormat) {
    const std::string path = folder.File("letter.txt");
    // The file can be read but does not hold a battle, so it is reported as a broken rule and not
    // as a file error.
    WriteBytes(path, "\"Dear Sir\"\r\n-1,0,0,0\r\n");
    f.battle.State.LastFilename = "/old/last.txt";
    f.screen.openFileAnswers = {path};
    OpenBattle(f.context);
    EXPECT_EQ(f.screen.CallsOf("RuleBroken"),
              std::vector<std::string>{"RuleBroken: Error: file is of incorrect format. [VESK]"});
    EXPECT_TRUE(f.screen.CallsOf("FileError").empty());
    EXPECT_EQ(f.battle.State.LastFilename, "/old/last.txt");
    EXPECT_EQ(f.battle.State.Caption, "VESK");
}

TEST_F(FileCommands, OpenReportsAMissingAnEmptyAndATruncatedFile) {
    struct Case {
        const char* what;
        std::string contents;  // empty: no file at all
        const char* stage;
        int rowsKept;
    };
    // Two combatants are needed for the truncated case: cutting the last 30 characters damages the
    // end of the file, while the first row can still be read.
    const std::string full = [] {
        Fixture s;
        s.AddCombatant("Guard");
        s.AddCombatant("Orc");
        s.battle.State.Phase = 20;
        return BattleFileText(s.battle);
    }();
    for (const Case& c :
         {Case{"missing", "", " opening file", 0}, Case{"empty", "\r\n", " reading from file", 0},
          Case{"truncated", full.substr(0, full.size() - 30), " reading from file", 1}}) {
        Fixture g;
        const std::string path = folder.File(std::string(c.what) + ".txt");
        // Nothing is written for the missing case, so opening the path itself fails; the other two
        // files open and fail while being read.
        if (!c.contents.empty()) WriteBytes(path, c.contents);
        g.screen.openFileAnswers = {path};
        OpenBattle(g.context);
        EXPECT_EQ(
            g.screen.CallsOf("FileError"),
            std::vector<std::string>{"FileError: Error" + std::string(c.stage) + " " + path + " [VESK]"})
            << c.what;
        // Rows read before the failure stay in the battle, so the truncated file leaves Guard
        // behind.
        EXPECT_EQ(g.battle.CombatantCount, c.rowsKept) << c.what;
        // The truncated file was saved at phase 20, but a failed load leaves the phase at -1 and
        // does not take over the file's name.
        EXPECT_EQ(g.battle.State.Phase, -1) << c.what;
        EXPECT_EQ(g.battle.State.LastFilename, "") << c.what;
        EXPECT_EQ(g.battle.State.Caption, "VESK") << c.what;
    }
}

TEST_F(FileCommands, AppendOnAnEmptyBattleIsOpen) {
    const std::string path = FileOf("one.txt", [](Fixture& s) { s.AddCombatant("Guard"); });
    f.screen.openFileAnswers = {path};
    AppendBattle(f.context);
    // The chooser asks to load, not to append, and the file becomes the battle's own, as it would
    // with Open.
    EXPECT_EQ(f.screen.CallsOf("ChooseOpenFile"), std::vector<std::string>{"ChooseOpenFile: Load combat ''"});
    EXPECT_EQ(f.battle.State.LastFilename, path);
    EXPECT_EQ(f.battle.State.Caption, "VESK - one.txt");
}

TEST_F(FileCommands, AppendMakesNamesUniqueAndShiftsReferences) {
    for (const char* name : {"Orc", "Orc 1", "Troll", "Elf", "Dwarf"}) f.AddCombatant(name);
    f.battle.combatant(1).ParryAt = 3;
    f.battle.State.LastFilename = "/battles/own.txt";
    // The own file is recorded under the battle's number, beside LastFilename.
    f.battle.Files.SetOwnFile(f.battle.State.BattleNumber, f.battle.State.LastFilename);
    f.battle.State.SelectedIndex = 4;
    f.battle.State.WsText = "5";
    const std::string path = FileOf("more.txt", [](Fixture& s) {
        s.AddCombatant("Orc");
        s.AddCombatant("Orc 1");
        s.AddCombatant("Shaman");
        s.battle.combatant(1).ParryAt = 2;
        s.battle.combatant(1).LastDefender = 3;
        s.battle.combatant(3).ParryAt = 9;  // points at nobody in its own file
    });
    f.screen.openFileAnswers = {path};
    AppendBattle(f.context);

    ASSERT_EQ(f.battle.CombatantCount, 8);
    // "Orc" and "Orc 1" are both taken, so the first newcomer becomes "Orc 2". The file's "Orc 1"
    // then gets the next free number and becomes "Orc 3", not "Orc 1 1".
    EXPECT_EQ(f.battle.combatant(6).Name, "Orc 2");
    EXPECT_EQ(f.battle.combatant(7).Name, "Orc 3");
    EXPECT_EQ(f.battle.combatant(8).Name, "Shaman");
    // Five rows were there before, so references from the file move up by 5: 2 becomes 7 and 3
    // becomes 8. Without the shift they would point at the old combatants.
    EXPECT_EQ(f.battle.combatant(6).ParryAt, 7);
    EXPECT_EQ(f.battle.combatant(6).LastDefender, 8);
    // Row 9 does not exist in a file of three combatants, so the reference is cleared; shifted to
    // 14 it would point past the table's last row.
    EXPECT_EQ(f.battle.combatant(8).ParryAt, 0);
    // Old rows keep their places, so their references must not be shifted.
    EXPECT_EQ(f.battle.combatant(1).ParryAt, 3);
    EXPECT_EQ(
        f.screen.CallsOf("ChooseOpenFile"),
        std::vector<std::string>{"ChooseOpenFile: Append combatants and events from '/battles/own.txt'"});
    EXPECT_EQ(f.battle.State.LastFilename, "/battles/own.txt");
    EXPECT_EQ(f.battle.State.Caption, "VESK - /battles/own.txt");
    EXPECT_EQ(f.battle.State.SelectedIndex, 0) << "the first combatant is in the editor";
    EXPECT_EQ(f.screen.calls.back(), "Refresh");
    EXPECT_EQ(f.screen.refreshes, 1);
    EXPECT_EQ(f.battle.State.WsText, "5") << "Append does not move the clock";
}

TEST_F(FileCommands, AppendDuringABattleRollsOverdueActionsAndShiftsEventPhases) {
    f.AddCombatant("Guard");
    f.AddEvent(35, "Already due");
    f.AddEvent(40, "Later");
    f.battle.State.Phase = 30;
    const std::string path = FileOf("wave.txt", [](Fixture& s) {
        s.AddCombatant("Late");
        s.AddCombatant("Early");
        // 12 lies before the running phase 30, so this action is rolled again as phase + Delay +
        // initiative: 30 + 4 + 5 = 39. The other combatant's 45 is still ahead and stays.
        s.battle.combatant(1).NextAction = 12;
        s.battle.combatant(1).Delay = 4;
        s.battle.combatant(2).NextAction = 45;
        s.AddEvent(5, "Wave");
        s.AddEvent(0, "Now");
        s.battle.State.Phase = 99;  // the file's own phase is ignored
    });
    f.dice.Add(50);  // initiative 5
    f.screen.openFileAnswers = {path};
    AppendBattle(f.context);

    EXPECT_EQ(f.battle.combatant(2).NextAction, 30 + 4 + 5);
    EXPECT_EQ(f.battle.combatant(3).NextAction, 45);
    // The single queued roll was used, by the overdue combatant.
    EXPECT_EQ(f.dice.Remaining(), 0u);
    EXPECT_EQ(f.battle.State.Phase, 30);
    ASSERT_EQ(f.battle.EventCount, 4);
    // Event phases in the file count from the moment of appending: 0 becomes 30 and 5 becomes 35.
    // At the shared phase 35 the event that was already there stays in front of the new one.
    EXPECT_EQ(f.battle.event(1), (BattleEvent{30, "Now"}));
    EXPECT_EQ(f.battle.event(2), (BattleEvent{35, "Already due"}));
    EXPECT_EQ(f.battle.event(3), (BattleEvent{35, "Wave"}));
    EXPECT_EQ(f.battle.event(4), (BattleEvent{40, "Later"}));
}

// An event due now keeps being the one due when Append puts new events before it: Take then logs
// and removes that event, not the new one that took its row.
TEST_F(FileCommands, AppendKeepsTheDueEventDue) {
    f.AddCombatant("Guard");
    f.battle.combatant(1).NextAction = 60;
    f.AddEvent(30, "Gate opens");
    f.AddEvent(45, "Horns");
    f.battle.State.Phase = 30;
    // A negative actor number stands for an event row, so -1 means that event 1 is due.
    f.battle.State.Acting_Combatant = -1;
    f.battle.State.ActionText = "Gate opens";
    f.battle.Prefs.AutoSave = false;
    const std::string path = FileOf("wave.txt", [](Fixture& s) {
        // Shifted by phase 30 this event lands at 10, in front of the gate. The gate moves to a
        // later row, and Acting_Combatant has to follow it.
        s.AddEvent(-20, "Overdue");
        s.AddEvent(0, "Now");
    });
    f.screen.openFileAnswers = {path};
    AppendBattle(f.context);
    ASSERT_EQ(f.battle.EventCount, 4);
    // Negating the actor number gives the event row again. The check goes by description, so it
    // holds whichever row the gate has moved to.
    EXPECT_EQ(f.battle.event(-f.battle.State.Acting_Combatant).Description, "Gate opens");

    Take(f.context);
    EXPECT_NE(f.battle.State.LogText.Text().find("Gate opens."), std::string::npos);
    std::vector<std::string> left;
    for (int row = 1; row <= f.battle.EventCount; ++row) left.push_back(f.battle.event(row).Description);
    EXPECT_EQ(left, (std::vector<std::string>{"Overdue", "Now", "Horns"}));
}

TEST_F(FileCommands, AppendWithNoBattleOrAtPhaseZeroKeepsActionsAndPhasesAsSaved) {
    struct Case {
        int phase;
        int nextAction;  // not before the phase, so never rolled again
    };
    for (const Case c : {Case{-1, -7}, Case{0, 0}, Case{0, 3}}) {
        Fixture g;
        g.AddCombatant("Guard");
        g.battle.State.Phase = c.phase;
        const std::string path = FileOf("calm.txt", [&](Fixture& s) {
            s.AddCombatant("Late");
            s.battle.combatant(1).NextAction = static_cast<std::int16_t>(c.nextAction);
            s.AddEvent(5, "Wave");
        });
        g.screen.openFileAnswers = {path};
        AppendBattle(g.context);
        EXPECT_EQ(g.battle.combatant(2).NextAction, c.nextAction) << c.phase;
        // At phase -1 no battle is running, so the phase is not used as an offset; adding it would
        // turn 5 into 4.
        EXPECT_EQ(g.battle.event(1).Phase, 5) << c.phase;
        // No dice were queued, and none may be asked for: the saved actions are taken over without
        // a roll.
        EXPECT_EQ(g.dice.Used(), 0u);
    }
}

TEST_F(FileCommands, AppendStopsAtAHundredRowsAndDropsTheRest) {
    // With 99 rows filled, exactly one more combatant and one more event fit below the limit of
    // 100.
    for (int i = 1; i <= 99; ++i) f.AddCombatant("C" + std::to_string(i));
    for (int i = 1; i <= 99; ++i) f.AddEvent(i, "E" + std::to_string(i));
    const std::string path = FileOf("crowd.txt", [](Fixture& s) {
        s.AddCombatant("Kept");
        s.AddCombatant("Dropped");
        s.AddCombatant("Also dropped");
        // Row 2 of the file does not fit, so this reference has to become 0 and not 101. The
        // reference to row 1 is the kept combatant itself and becomes 1 + 99 = 100.
        s.battle.combatant(1).ParryAt = 2;
        s.battle.combatant(1).LastDefender = 1;
        // File order decides what fits, not the phase: this event is read first and takes the last
        // place, while the one at phase 1 is dropped although it would sort near the front.
        s.AddEvent(500, "Kept event");
        s.AddEvent(1, "Dropped event");
    });
    f.screen.openFileAnswers = {path};
    AppendBattle(f.context);
    ASSERT_EQ(f.battle.CombatantCount, 100);
    EXPECT_EQ(f.battle.combatant(100).Name, "Kept");
    EXPECT_EQ(f.battle.combatant(100).ParryAt, 0) << "its target was dropped";
    EXPECT_EQ(f.battle.combatant(100).LastDefender, 100);
    ASSERT_EQ(f.battle.EventCount, 100);
    EXPECT_EQ(f.battle.event(100).Description, "Kept event");
    EXPECT_EQ(f.battle.event(1).Description, "E1");
    // Rows that do not fit are dropped without a file error.
    EXPECT_TRUE(f.screen.CallsOf("FileError").empty());
}

TEST_F(FileCommands, SaveAsMakesTheChosenFileTheBattlesOwn) {
    f.AddCombatant("Guard");
    f.battle.State.LastFilename = "/old/last.txt";
    // The first two answers, a cancel and an empty name, must write no file and keep the old name;
    // only the third saves.
    f.screen.saveFileAnswers = {std::nullopt, std::string(""), folder.File("new.txt")};
    SaveBattleAs(f.context);
    SaveBattleAs(f.context);
    EXPECT_EQ(f.battle.State.LastFilename, "/old/last.txt");
    EXPECT_EQ(folder.EntryCount(), 0);

    SaveBattleAs(f.context);
    // The first chooser call is checked because it offered the old name, before any save had
    // replaced it.
    EXPECT_EQ(f.screen.CallsOf("ChooseSaveFile").front(), "ChooseSaveFile: Save combat as '/old/last.txt'");
    EXPECT_EQ(f.battle.State.LastFilename, folder.File("new.txt"));
    EXPECT_EQ(f.battle.State.Caption, "VESK - new.txt");
    EXPECT_EQ(ReadBytes(folder.File("new.txt")), BattleFileText(f.battle));

    // The added combatant makes the battle differ from the file, so the next comparison passes
    // only if SaveCurrent really wrote to the newly chosen file.
    f.AddCombatant("Orc");
    SaveCurrent(f.context);
    EXPECT_EQ(ReadBytes(folder.File("new.txt")), BattleFileText(f.battle));
    EXPECT_TRUE(f.screen.CallsOf("FileError").empty());
}

TEST_F(FileCommands, SaveAsKeepsTheNewNameWhenTheSaveFails) {
    f.AddCombatant("Guard");
    // The subfolder does not exist, so the file cannot be created and the save fails.
    const std::string path = folder.File("missing/new.txt");
    f.screen.saveFileAnswers = {path};
    SaveBattleAs(f.context);
    EXPECT_EQ(f.battle.State.LastFilename, path);
    EXPECT_EQ(f.screen.CallsOf("FileError").size(), 1u);
}

// The clock's autosave goes through SaveBattle: asked once, Cancel writes nothing and asks again.
TEST_F(FileCommands, TheAutosaveAsksForItsFileOnceAndWritesAnOrdinaryBattleFile) {
    // The clock saves through this function pointer in the context, so the test plugs in the real
    // SaveBattle to get files on disk.
    f.context.saveBattle = SaveBattle;
    f.AddCombatant("Guard");
    f.battle.State.Phase = 0;
    f.battle.State.Next_AutoSave = 10;
    f.battle.State.LastFilename = "/battles/own.txt";
    f.battle.Files.SetOwnFile(f.battle.State.BattleNumber, f.battle.State.LastFilename);
    const std::string autosave = folder.File("auto.txt");
    // The first autosave is cancelled and the second gets a file. No third answer is queued, as
    // the third autosave must reuse that file.
    f.screen.autosaveAnswers = {std::nullopt, autosave};

    // Going from phase 0 to 12 passes the autosave mark at 10. The later steps to 24 and 36 each
    // pass a further mark.
    f.battle.combatant(1).NextAction = 12;
    AdvanceClock(f.context);
    EXPECT_EQ(folder.EntryCount(), 0);
    f.battle.combatant(1).NextAction = 24;
    AdvanceClock(f.context);
    // The file equals the battle as it stands after AdvanceClock, so the autosave holds the new
    // phase and actor and not the state before the step.
    EXPECT_EQ(ReadBytes(autosave), BattleFileText(f.battle));
    f.battle.combatant(1).NextAction = 36;
    AdvanceClock(f.context);
    EXPECT_EQ(ReadBytes(autosave), BattleFileText(f.battle));
    // Three autosaves came due but only two asked: the cancelled one and the one that got its
    // file.
    EXPECT_EQ(f.screen.CallsOf("ChooseAutosaveFile").size(), 2u);
    // The autosave file does not replace the battle's own file in the caption.
    EXPECT_EQ(f.battle.State.Caption, "VESK - own.txt");

    Fixture reopened;
    reopened.screen.openFileAnswers = {autosave};
    OpenBattle(reopened.context);
    EXPECT_EQ(reopened.battle.combatant(1), f.battle.combatant(1));
    // The autosave mark follows from the loaded battle: it was written at phase 36, and the next
    // ten is 40.
    EXPECT_EQ(reopened.battle.State.Next_AutoSave, 40);
}

}  // namespace
}  // namespace vesk
