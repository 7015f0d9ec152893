#include "actions/FileCommands.h"
#include "actions/ListOps.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "storage/BattleFile.h"
#include "storage/HiddenMarks.h"
#include "support/Fixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vesk {
namespace {

using test::Fixture;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Yesterday's battle, in the file the settings remember.
std::string Yesterday(const TempFolder& folder) {
    Fixture old;
    old.AddCombatant("Yesterday's Troll");
    const std::string path = folder.File("yesterday.txt");
    WriteBytes(path, BattleFileText(old.battle));
    return path;
}

// Opens path as the game master would, with nothing on the table to ask about.
void Open(Fixture& f, const std::string& path) {
    f.screen.openFileAnswers = {path};
    OpenBattle(f.context);
    ASSERT_NE(OwnFile(f.battle), nullptr);
}

class SaveAndExit : public ::testing::Test {
protected:
    Fixture f;
    TempFolder folder;
};

// A battle without a file of its own is never written into the remembered file unasked: Save
// asks as Save As does and proposes that name.
TEST(SaveWithoutOwnFile, AsksForAFileProposingTheRememberedOne) {
    struct Case {
        const char* what;
        std::function<void(Fixture&, const std::string& yesterday)> arrange;
    };
    const Case cases[] = {
        {"after New",
         [](Fixture& f, const std::string& yesterday) {
             Open(f, yesterday);
             f.screen.askAnswers = {true};
             ASSERT_TRUE(ZapBattle(f.context));
         }},
        {"after a restart",
         [](Fixture& f, const std::string& yesterday) { f.battle.State.LastFilename = yesterday; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        TempFolder folder;
        const std::string yesterday = Yesterday(folder);
        const std::string before = ReadBytes(yesterday);
        c.arrange(f, yesterday);
        f.AddCombatant("Today's Orc");
        EXPECT_EQ(f.battle.State.Caption, "VESK");

        f.screen.calls.clear();
        f.screen.saveFileAnswers = {std::nullopt};
        EXPECT_FALSE(SaveCurrent(f.context));
        EXPECT_EQ(f.screen.calls, (std::vector<std::string>{
                                      "ChooseSaveFile: Save combat as '" + yesterday + "'", "Refresh"}));
        EXPECT_EQ(ReadBytes(yesterday), before);

        const std::string today = folder.File("today.txt");
        f.screen.saveFileAnswers = {today};
        EXPECT_TRUE(SaveCurrent(f.context));
        EXPECT_EQ(ReadBytes(today), BattleFileText(f.battle));
        EXPECT_EQ(ReadBytes(yesterday), before);
        EXPECT_EQ(f.battle.State.Caption, "VESK - today.txt");

        // From now on the battle has its own file, and Save writes it without asking.
        f.AddCombatant("Today's Goblin");
        EXPECT_TRUE(SaveCurrent(f.context));
        EXPECT_EQ(ReadBytes(today), BattleFileText(f.battle));
        EXPECT_EQ(f.screen.CallsOf("ChooseSaveFile").size(), 2u);
    }
}

// A battle that was never saved has no name at all: Save asks for one instead of failing.
TEST_F(SaveAndExit, SaveOfABattleNeverSavedAsksInsteadOfFailing) {
    f.AddCombatant("Orc");
    f.screen.saveFileAnswers = {std::string()};
    EXPECT_FALSE(SaveCurrent(f.context));
    EXPECT_EQ(f.screen.CallsOf("ChooseSaveFile"),
              std::vector<std::string>{"ChooseSaveFile: Save combat as ''"});
    EXPECT_TRUE(f.screen.CallsOf("FileError").empty());
    EXPECT_EQ(folder.EntryCount(), 0);
}

// A Save As that fails leaves the battle without a file of its own, so the next Save asks again.
TEST_F(SaveAndExit, AFailedSaveAsMakesNoFileTheBattlesOwn) {
    f.AddCombatant("Orc");
    const std::string missing = folder.File("no such folder/orc.txt");
    f.screen.saveFileAnswers = {missing, std::nullopt};
    EXPECT_FALSE(SaveBattleAs(f.context));
    EXPECT_EQ(f.battle.State.Caption, "VESK");
    EXPECT_FALSE(SaveCurrent(f.context));
    EXPECT_EQ(f.screen.CallsOf("ChooseSaveFile").back(), "ChooseSaveFile: Save combat as '" + missing + "'");
}

// Append names the battle's own file in the caption; a battle without one names none, even with
// a file name remembered from yesterday.
TEST_F(SaveAndExit, AppendNamesNoFileForABattleWithoutItsOwn) {
    const std::string yesterday = Yesterday(folder);
    f.battle.State.LastFilename = yesterday;
    f.AddCombatant("Orc");
    f.screen.openFileAnswers = {yesterday};
    AppendBattle(f.context);
    EXPECT_EQ(f.battle.CombatantCount, 2);
    EXPECT_EQ(f.battle.State.Caption, "VESK");
}

TEST(Exit, AsksOnlyWhenWhatTheFileHoldsHasChanged) {
    const std::string kQuestion =
        "AskYesNoCancel: The battle has changed since it was last saved. Save it before exiting? [VESK]";
    struct Case {
        const char* what;
        std::function<void(Fixture&, const TempFolder&)> arrange;
        bool asked;
    };
    const Case cases[] = {
        {"an empty battle", [](Fixture&, const TempFolder&) {}, false},
        {"a roster never saved", [](Fixture& f, const TempFolder&) { f.AddCombatant("Orc"); }, true},
        {"a battle just opened", [](Fixture& f, const TempFolder& folder) { Open(f, Yesterday(folder)); },
         false},
        // Opening lets the clock choose who acts, which may move it on: that is no change.
        {"a running battle just opened",
         [](Fixture& f, const TempFolder& folder) {
             Fixture saved;
             saved.AddCombatant("Orc");
             saved.battle.combatant(1).NextAction = 40;
             saved.battle.State.Phase = 37;
             WriteBytes(folder.File("fight.txt"), BattleFileText(saved.battle));
             f.battle.Prefs.AutoSave = false;
             Open(f, folder.File("fight.txt"));
             ASSERT_EQ(f.battle.State.Phase, 40);
         },
         false},
        {"an opened battle with a change",
         [](Fixture& f, const TempFolder& folder) {
             Open(f, Yesterday(folder));
             f.battle.combatant(1).CurHp = 3;
         },
         true},
        {"a change saved",
         [](Fixture& f, const TempFolder& folder) {
             Open(f, Yesterday(folder));
             f.battle.combatant(1).CurHp = 3;
             ASSERT_TRUE(SaveCurrent(f.context));
         },
         false},
        {"a change undone by hand",
         [](Fixture& f, const TempFolder& folder) {
             Open(f, Yesterday(folder));
             f.battle.combatant(1).CurHp = 3;
             f.battle.combatant(1).CurHp = 20;
         },
         false},
        // The hidden marks are kept beside the file, so they are worth saving too.
        {"a combatant hidden from the players",
         [](Fixture& f, const TempFolder& folder) {
             Open(f, Yesterday(folder));
             f.battle.combatant(1).HiddenFromPlayers = true;
         },
         true},
        {"a combatant hidden and saved",
         [](Fixture& f, const TempFolder& folder) {
             Open(f, Yesterday(folder));
             f.battle.combatant(1).HiddenFromPlayers = true;
             ASSERT_TRUE(SaveCurrent(f.context));
         },
         false},
        // The battle reached its file but the marks did not: they are still to be saved.
        {"a combatant hidden, its marks not saved",
         [](Fixture& f, const TempFolder& folder) {
             const std::string path = Yesterday(folder);
             Open(f, path);
             std::filesystem::create_directory(HiddenMarksPath(path));
             f.battle.combatant(1).HiddenFromPlayers = true;
             ASSERT_TRUE(SaveCurrent(f.context));
             ASSERT_EQ(f.screen.CallsOf("FileError").size(), 1u);
         },
         true},
        // The log is never in the file, so saving would not keep it.
        {"only the log written",
         [](Fixture& f, const TempFolder& folder) {
             Open(f, Yesterday(folder));
             AppendLog(f.context, "Troll roars.");
         },
         false},
        // The autosave writes its own file, not the battle's.
        {"a change autosaved",
         [](Fixture& f, const TempFolder& folder) {
             Open(f, Yesterday(folder));
             f.context.saveBattle = SaveBattle;
             test::SetAutosaveFile(f.battle, folder.File("auto.txt"));
             f.battle.State.Phase = 0;
             f.battle.State.Next_AutoSave = 10;
             f.battle.combatant(1).NextAction = 12;
             AdvanceClock(f.context);
             ASSERT_EQ(ReadBytes(folder.File("auto.txt")), BattleFileText(f.battle));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        TempFolder folder;
        c.arrange(f, folder);
        f.screen.calls.clear();
        f.screen.yesNoCancelAnswers = {Answer::No};
        EXPECT_TRUE(ConfirmExit(f.context));
        EXPECT_EQ(f.screen.CallsOf("AskYesNoCancel"),
                  c.asked ? std::vector<std::string>{kQuestion} : std::vector<std::string>{});
    }
}

// New battle and Open never drop unsaved work without the question Exit asks; where nothing would
// be lost they ask as they always did.
TEST(NewAndOpen, AskToSaveWhatWouldBeLost) {
    enum class Before { Empty, NeverSaved, OpenedAndChanged, Opened };
    struct Case {
        const char* what;
        Before before;
        std::optional<Answer> saveAnswer;       // to the Save question, when it is asked
        std::optional<std::string> saveAsName;  // the Save As dialog's answer, when it is shown
        std::optional<bool> oldAnswer;          // to the question that loses nothing, when asked
        bool goesOn;
        bool saved;
    };
    const Case cases[] = {
        {"an empty battle", Before::Empty, {}, {}, {}, true, false},
        {"never saved, Cancel", Before::NeverSaved, Answer::Cancel, {}, {}, false, false},
        {"never saved, No", Before::NeverSaved, Answer::No, {}, {}, true, false},
        {"never saved, Yes and a file",
         Before::NeverSaved,
         Answer::Yes,
         std::string("today.txt"),
         {},
         true,
         true},
        {"never saved, Yes and no file", Before::NeverSaved, Answer::Yes, std::nullopt, {}, false, false},
        {"changed, Yes", Before::OpenedAndChanged, Answer::Yes, {}, {}, true, true},
        {"changed, No", Before::OpenedAndChanged, Answer::No, {}, {}, true, false},
        {"changed, Cancel", Before::OpenedAndChanged, Answer::Cancel, {}, {}, false, false},
        {"as in its file, No", Before::Opened, {}, {}, false, false, false},
        {"as in its file, Yes", Before::Opened, {}, {}, true, true, false},
    };
    const struct Command {
        const char* name;
        std::string saveQuestion;
        std::string oldQuestion;
        std::function<void(Fixture&)> run;
    } commands[] = {
        {"New", "Save it before starting a new battle?", "Really zap all current data?",
         [](Fixture& f) { ZapBattle(f.context); }},
        {"Open", "Save it before opening another?", "Really load over current data?",
         [](Fixture& f) {
             f.screen.openFileAnswers = {std::nullopt};
             OpenBattle(f.context);
         }},
    };
    for (const Command& command : commands) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(command.name) + ", " + c.what);
            Fixture f;
            TempFolder folder;
            const std::string yesterday = Yesterday(folder);
            const std::string original = ReadBytes(yesterday);
            if (c.before == Before::NeverSaved) f.AddCombatant("Orc");
            if (c.before == Before::OpenedAndChanged || c.before == Before::Opened) Open(f, yesterday);
            if (c.before == Before::OpenedAndChanged) f.battle.combatant(1).CurHp = 3;
            const std::string battle = BattleFileText(f.battle);
            const std::string target = c.saveAsName ? folder.File(*c.saveAsName) : yesterday;
            f.screen.calls.clear();
            if (c.saveAnswer) f.screen.yesNoCancelAnswers = {*c.saveAnswer};
            if (c.saveAnswer == Answer::Yes && c.before == Before::NeverSaved)
                f.screen.saveFileAnswers = {c.saveAsName ? std::optional(target) : std::nullopt};
            if (c.oldAnswer) f.screen.askAnswers = {*c.oldAnswer};

            command.run(f);
            EXPECT_EQ(f.screen.CallsOf("AskYesNoCancel"),
                      c.saveAnswer
                          ? std::vector<std::string>{"AskYesNoCancel: The battle has changed since it was "
                                                     "last saved. " +
                                                     command.saveQuestion + " [VESK]"}
                          : std::vector<std::string>{});
            EXPECT_EQ(f.screen.CallsOf("Ask:"),
                      c.oldAnswer ? std::vector<std::string>{"Ask: " + command.oldQuestion + " [VESK]"}
                                  : std::vector<std::string>{});
            EXPECT_TRUE(f.screen.yesNoCancelAnswers.empty() && f.screen.saveFileAnswers.empty() &&
                        f.screen.askAnswers.empty());
            EXPECT_EQ(f.battle.CombatantCount == 0, c.goesOn || c.before == Before::Empty);
            if (!c.goesOn) {
                EXPECT_EQ(BattleFileText(f.battle), battle);
            }
            if (c.saved) {
                EXPECT_EQ(ReadBytes(target), battle);
            } else {
                EXPECT_EQ(ReadBytes(yesterday), original);
                EXPECT_EQ(folder.EntryCount(), 1);
            }
            // Whatever was answered, Exit now asks only if something would still be lost.
            f.screen.yesNoCancelAnswers = {Answer::Cancel};
            EXPECT_EQ(ConfirmExit(f.context), c.goesOn || !c.saveAnswer);
        }
    }
}

// Only an exit the game master agreed to, after a save that happened, closes the program.
TEST(Exit, TheAnswerAndTheSaveDecideWhetherTheProgramCloses) {
    struct Case {
        const char* what;
        bool ownFile;
        Answer answer;
        std::optional<std::string> saveAs;  // the Save As dialog's answer, where it is shown
        bool exits;
        bool saved;
    };
    const Case cases[] = {
        {"No", true, Answer::No, {}, true, false},
        {"Cancel", true, Answer::Cancel, {}, false, false},
        {"Yes into its own file", true, Answer::Yes, {}, true, true},
        {"Yes without a file, a file chosen", false, Answer::Yes, std::string("today.txt"), true, true},
        {"Yes without a file, the dialog cancelled", false, Answer::Yes, std::nullopt, false, false},
        {"Yes without a file, the save failed", false, Answer::Yes, std::string("gone/today.txt"), false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        TempFolder folder;
        const std::string yesterday = Yesterday(folder);
        if (c.ownFile) Open(f, yesterday);
        f.AddCombatant("Orc");
        const std::string target = c.ownFile ? yesterday : folder.File(c.saveAs.value_or("today.txt"));
        const std::string before = c.ownFile ? ReadBytes(yesterday) : std::string();
        f.screen.yesNoCancelAnswers = {c.answer};
        if (!c.ownFile) f.screen.saveFileAnswers = {c.saveAs ? std::optional(target) : std::nullopt};

        EXPECT_EQ(ConfirmExit(f.context), c.exits);
        EXPECT_EQ(f.screen.CallsOf("ChooseSaveFile").size(), c.ownFile ? 0u : 1u);
        if (c.saved) {
            EXPECT_EQ(ReadBytes(target), BattleFileText(f.battle));
        } else if (c.ownFile) {
            EXPECT_EQ(ReadBytes(yesterday), before);
        } else {
            EXPECT_FALSE(std::filesystem::exists(target));
        }
    }
}

}  // namespace
}  // namespace vesk
