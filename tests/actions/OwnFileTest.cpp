// The file a battle belongs to, through undo and redo: the caption names exactly the file Save
// writes, and Exit asks exactly when the battle differs from what VESK last wrote to or read from
// that file. What is on the disk is never taken back.
#include "actions/BeginEnd.h"
#include "actions/Editor.h"
#include "actions/FileCommands.h"
#include "actions/HideFromPlayers.h"
#include "actions/HistoryForm.h"
#include "actions/ListOps.h"
#include "actions/TakeSaveNothing.h"
#include "actions/Undo.h"
#include "engine/Text.h"
#include "storage/BattleFile.h"
#include "storage/HiddenMarks.h"
#include "support/Fixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace vesk {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// A table on which the game master works with files in one folder.
struct Desk : test::Fixture {
    test::TempFolder folder;

    Desk() {
        battle.Prefs.PromptForLogActions = false;
        battle.Prefs.AutoSave = false;
        for (int i = 0; i < 400; ++i) dice.Add(50);
        screen.massHealDialog = [] { return std::optional<MassHealChoice>(MassHealChoice{}); };
        screen.surpriseDialog = [](SurpriseForm&) { return true; };
    }

    std::string File(const std::string& name) const { return folder.File(name); }
    // A battle file of one combatant, as another table left it.
    void Write(const std::string& name, const std::string& combatant) const {
        test::Fixture other;
        other.AddCombatant(combatant);
        WriteBytes(File(name), BattleFileText(other.battle));
    }
    // Every file of the folder with its bytes.
    std::map<std::string, std::string> Disk() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            files[entry.path().filename().string()] = ReadBytes(entry.path().string());
        return files;
    }

    void NewNamed(const std::string& name) {
        ASSERT_TRUE(NewCombatant(context));
        WriteFieldText(context, EditorField::Name, name);
    }
    void SetHp(int hp) { WriteFieldText(context, EditorField::CurHp, std::to_string(hp)); }
    void SaveAs(const std::string& name) {
        screen.saveFileAnswers = {File(name)};
        ASSERT_TRUE(SaveBattleAs(context));
    }
    void Save() { ASSERT_TRUE(SaveCurrent(context)); }
    // New battle and Open let the battle go without saving it: No when it has unsaved changes,
    // Yes when the question is whether to lose nothing.
    void LetGo() {
        screen.askAnswers = {true};
        screen.yesNoCancelAnswers = {Answer::No};
    }
    void Settled() {
        screen.askAnswers.clear();
        screen.yesNoCancelAnswers.clear();
    }
    void Open(const std::string& name) {
        LetGo();
        screen.openFileAnswers = {File(name)};
        OpenBattle(context);
        Settled();
    }
    void NewBattle() {
        LetGo();
        ZapBattle(context);
        Settled();
    }
    void Append(const std::string& name) {
        screen.openFileAnswers = {File(name)};
        AppendBattle(context);
    }
};

// Whether Exit asks; a Cancel keeps everything as it was.
bool ExitAsks(Desk& d) {
    d.screen.yesNoCancelAnswers = {Answer::Cancel};
    const bool asked = !ConfirmExit(d.context);
    d.screen.yesNoCancelAnswers.clear();
    return asked;
}

// The caption names `own` ("" for no file), Exit asks as told, and Save writes `own` and no other
// file (or, without one, asks for one and writes nothing).
void ExpectTheTruth(Desk& d, const std::string& own, bool exitAsks) {
    EXPECT_EQ(d.battle.State.Caption, own.empty() ? "VESK" : "VESK - " + own);
    EXPECT_EQ(ExitAsks(d), exitAsks);
    std::map<std::string, std::string> disk = d.Disk();
    d.screen.calls.clear();
    if (own.empty()) {
        d.screen.saveFileAnswers = {std::nullopt};
        EXPECT_FALSE(SaveCurrent(d.context));
        EXPECT_EQ(d.screen.CallsOf("ChooseSaveFile").size(), 1u);
    } else {
        EXPECT_TRUE(SaveCurrent(d.context));
        EXPECT_TRUE(d.screen.CallsOf("ChooseSaveFile").empty());
        EXPECT_EQ(ReadBytes(d.File(own)), BattleFileText(d.battle));
        disk[own] = BattleFileText(d.battle);
        EXPECT_FALSE(ExitAsks(d)) << "saved";
    }
    EXPECT_EQ(d.Disk(), disk);
}

TEST(TheBattlesFile, FollowsTheBattleThroughUndoAndRedo) {
    struct Case {
        const char* what;
        std::function<void(Desk&)> play;
        std::string own;
        bool exitAsks;
    };
    const Case cases[] = {
        {"two battles saved, the first brought back",
         [](Desk& d) {
             d.NewNamed("Aragorn");
             d.SaveAs("a.txt");
             d.NewBattle();
             d.NewNamed("Balrog");
             d.SaveAs("b.txt");
             for (int i = 0; i < 3; ++i) Undo(d.context);
             ASSERT_EQ(d.battle.combatant(1).Name, "Aragorn");
             EXPECT_NE(ReadBytes(d.File("b.txt")).find("Balrog"), std::string::npos);
         },
         "a.txt", false},
        {"a template saved as the session, its Open undone and redone",
         [](Desk& d) {
             d.Write("template.txt", "Guard");
             d.Open("template.txt");
             d.SaveAs("session.txt");
             Undo(d.context);
             Redo(d.context);
             d.SetHp(7);
             EXPECT_EQ(ReadBytes(d.File("template.txt")).find(",7,20\r\n"), std::string::npos);
         },
         "session.txt", true},
        {"a change saved, then the Open undone and redone",
         [](Desk& d) {
             d.Write("a.txt", "Guard");
             d.Open("a.txt");
             d.SetHp(7);
             d.Save();
             Undo(d.context);
             Undo(d.context);
             Redo(d.context);
             ASSERT_EQ(d.battle.combatant(1).CurHp, 20);
         },
         "a.txt", true},
        {"a battle saved while the next was undone",
         [](Desk& d) {
             d.NewNamed("Guard");
             d.SaveAs("a.txt");
             ASSERT_TRUE(NewCombatant(d.context));
             d.NewBattle();
             Undo(d.context);
             d.Save();
             Redo(d.context);
             Undo(d.context);
             ASSERT_EQ(d.battle.CombatantCount, 2);
         },
         "a.txt", false},
        {"an Append saved as another file, then undone",
         [](Desk& d) {
             d.Write("orcs.txt", "Orc");
             d.NewNamed("Guard");
             d.SaveAs("a.txt");
             d.Append("orcs.txt");
             d.SaveAs("b.txt");
             Undo(d.context);
             ASSERT_EQ(d.battle.CombatantCount, 1);
         },
         "b.txt", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Desk d;
        c.play(d);
        ExpectTheTruth(d, c.own, c.exitAsks);
    }
}

// The autosave file belongs to the battle begun: a battle brought back by undo keeps writing it
// without asking again.
TEST(TheBattlesFile, TheAutosaveFileComesBackWithItsBattle) {
    Desk d;
    d.battle.Prefs.AutoSave = true;
    d.context.saveBattle = SaveBattle;
    d.NewNamed("Guard");
    const std::string autosave = d.File("auto.txt");
    d.screen.autosaveAnswers = {autosave};
    BeginEnd(d.context);
    Take(d.context);  // the clock runs past phase 10: the autosave asks for its file
    ASSERT_EQ(d.screen.CallsOf("ChooseAutosaveFile").size(), 1u);
    d.screen.askAnswers = {true};
    BeginEnd(d.context);  // End
    BeginEnd(d.context);  // Begin: this battle asks afresh
    Undo(d.context);
    Undo(d.context);
    ASSERT_TRUE(d.battle.running());
    const std::string first = ReadBytes(autosave);
    Take(d.context);
    EXPECT_EQ(d.screen.CallsOf("ChooseAutosaveFile").size(), 1u);
    const std::string now = ReadBytes(autosave);
    EXPECT_NE(now, first);
    EXPECT_EQ(now.substr(28, now.find(',', 28) - 28), std::to_string(d.battle.State.Phase));
    ExpectTheTruth(d, "", true);
}

// A game master who mixes commands, saves, opens, new battles, undo, redo and history jumps at
// random, against a model of what the disk holds and which battle each point of the history shows.
class FilePlayer {
public:
    explicit FilePlayer(unsigned seed) : random_(seed) {
        for (int i = 0; i < 20000; ++i) d_.dice.Add(Pick(1, 100));
        for (const std::string& name : kFiles) d_.Write(name, "Keeper of " + name);
        for (const std::string& name : kFiles) lastText_[d_.File(name)] = {};
        d_.screen.historyDialog = [this](HistoryForm& form) {
            form.Choose(Pick(0, static_cast<int>(form.Lines().size()) - 1));
            return true;
        };
    }

    // Plays one action; returns its name for the failure message.
    std::string PlayOne() {
        const std::size_t point = d_.history.Point();
        std::string what;
        bool moved = false;  // an undo, a redo or a jump: the point shows the battle it held
        switch (Pick(0, 13)) {
            case 0:
                what = "Save";
                Save();
                break;
            case 1:
                what = "Save As";
                SaveAs();
                break;
            case 2:
                what = "Open";
                Open();
                break;
            case 3:
                what = "New battle";
                NewBattle();
                break;
            case 4:
            case 5:
                what = "Undo";
                Undo(d_.context);
                moved = true;
                break;
            case 6:
                what = "Redo";
                Redo(d_.context);
                moved = true;
                break;
            case 7:
                what = "History";
                ShowHistory(d_.context);
                moved = true;
                break;
            default:
                what = Command();
                break;
        }
        if (moved) {
            identity_ = identities_.at(d_.history.Point());
        } else if (d_.history.Point() == point + 1) {
            identities_.resize(point + 1);
            identities_.push_back(identity_);
        } else if (d_.history.Point() < point) {
            identities_.resize(d_.history.Point() + 1);  // keystrokes typed back: their step went
        } else {
            EXPECT_EQ(identities_.at(point), identity_) << what << " brought another battle but no step";
        }
        return what;
    }

    // Both statements, and every question asked as the model expected.
    void Check(const std::string& what) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(d_.screen.askAnswers.empty() && d_.screen.yesNoCancelAnswers.empty() &&
                    d_.screen.openFileAnswers.empty() && d_.screen.saveFileAnswers.empty())
            << "a question the model expected was not asked";
        d_.screen.askAnswers.clear();
        d_.screen.yesNoCancelAnswers.clear();
        d_.screen.openFileAnswers.clear();
        d_.screen.saveFileAnswers.clear();
        const auto own = own_.find(identity_);
        std::string caption = "VESK";
        if (own != own_.end())
            caption = "VESK - " + (own->second.wholePath ? own->second.path : FileTitle(own->second.path));
        EXPECT_EQ(d_.battle.State.Caption, caption);
        EXPECT_EQ(ExitAsks(d_), Differs());
    }

    int openings = 0;
    int saves = 0;

private:
    using Text = std::pair<std::string, std::string>;  // the battle file and the marks beside it
    struct Own {
        std::string path;
        bool wholePath = false;
    };
    inline static const std::vector<std::string> kFiles = {"a.txt", "b.txt", "c.txt"};

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    std::string AnyFile() { return d_.File(kFiles[static_cast<std::size_t>(Pick(0, 2))]); }
    bool HasData() const { return d_.battle.CombatantCount > 0 || d_.battle.EventCount > 0; }
    Text Now() const { return {BattleFileText(d_.battle), HiddenMarksText(d_.battle)}; }
    Text OnDisk(const std::string& path) const { return {ReadBytes(path), ReadBytes(HiddenMarksPath(path))}; }
    bool Differs() const {
        const auto own = own_.find(identity_);
        if (own == own_.end()) return HasData();
        return lastText_.at(own->second.path) != Now();
    }
    std::map<std::string, Text> Disk() const {
        std::map<std::string, Text> disk;
        for (const std::string& name : kFiles) disk[d_.File(name)] = OnDisk(d_.File(name));
        return disk;
    }

    // The battle is now in path, and path is its own file; no other file changed.
    void Saved(const std::string& path, std::map<std::string, Text> before) {
        EXPECT_EQ(OnDisk(path), Now()) << "Save wrote " << path << " with another battle";
        before[path] = Now();
        EXPECT_EQ(Disk(), before) << "Save wrote a file that is not the battle's own";
        lastText_[path] = Now();
        own_[identity_] = Own{path, false};
        ++saves;
    }
    // Scripts and models a Save: into the own file, or as Save As. Returns whether it saved.
    bool ScriptSave(bool asSaveAs) {
        const auto own = own_.find(identity_);
        if (!asSaveAs && own != own_.end()) {
            pending_ = own->second.path;
            return true;
        }
        const bool chosen = Pick(0, 4) != 0;
        const std::string path = AnyFile();
        d_.screen.saveFileAnswers.push_back(chosen ? std::optional(path) : std::nullopt);
        pending_ = chosen ? path : std::string();
        return chosen;
    }
    void Save() {
        const auto disk = Disk();
        const bool writes = ScriptSave(false);
        EXPECT_EQ(SaveCurrent(d_.context), writes);
        if (writes) Saved(pending_, disk);
    }
    void SaveAs() {
        const auto disk = Disk();
        const bool writes = ScriptSave(true);
        EXPECT_EQ(SaveBattleAs(d_.context), writes);
        if (writes) Saved(pending_, disk);
    }

    // Scripts the question before the battle gives way; returns whether the game master agreed
    // (or was not asked), with the save the answer Yes makes modelled.
    std::optional<bool> ScriptConsent(std::string& savedInto) {
        if (Differs()) {
            const int answer = Pick(0, 2);
            d_.screen.yesNoCancelAnswers.push_back(answer == 0   ? Answer::Yes
                                                   : answer == 1 ? Answer::No
                                                                 : Answer::Cancel);
            if (answer == 2) return std::nullopt;
            if (answer == 0) {
                if (!ScriptSave(false)) return std::nullopt;
                savedInto = pending_;
            }
            return true;
        }
        if (!HasData()) return false;
        const bool yes = Pick(0, 3) != 0;
        d_.screen.askAnswers.push_back(yes);
        return yes ? std::optional(true) : std::nullopt;
    }
    void ModelSaveBefore(const std::string& savedInto, const Text& leaving) {
        if (savedInto.empty()) return;
        lastText_[savedInto] = leaving;
        own_[identity_] = Own{savedInto, false};
        ++saves;
        // What was written is what the battle was when it gave way.
        EXPECT_EQ(OnDisk(savedInto), leaving);
    }

    void Open() {
        std::string savedInto;
        const Text leaving = Now();
        const std::optional<bool> consent = ScriptConsent(savedInto);
        if (!consent) {
            OpenBattle(d_.context);
            ModelSaveBefore(savedInto, leaving);
            return;
        }
        const bool chosen = Pick(0, 5) != 0;
        const std::string path = AnyFile();
        d_.screen.openFileAnswers.push_back(chosen ? std::optional(path) : std::nullopt);
        OpenBattle(d_.context);
        ModelSaveBefore(savedInto, leaving);
        if (chosen) {
            identity_ = fresh_++;
            own_[identity_] = Own{path, false};
            lastText_[path] = Now();
            ++openings;
        } else if (*consent) {
            identity_ = fresh_++;  // cleared as the game master agreed
        }
    }

    void NewBattle() {
        if (!HasData()) return;  // the command is not offered
        std::string savedInto;
        const Text leaving = Now();
        const std::optional<bool> consent = ScriptConsent(savedInto);
        ZapBattle(d_.context);
        ModelSaveBefore(savedInto, leaving);
        if (consent) identity_ = fresh_++;
    }

    std::string Command() {
        Battle& battle = d_.battle;
        switch (Pick(0, 6)) {
            case 0:
                NewCombatant(d_.context);
                return "New";
            case 1:
                WriteFieldText(d_.context, EditorField::CurHp, std::to_string(Pick(1, 40)));
                return "Hp typed";
            case 2:
                if (battle.CombatantCount > 0 && SelectedRow(battle) != 0) {
                    d_.screen.askAnswers = {true};
                    DeleteSelectedCombatant(d_.context);
                }
                return "Delete";
            case 3:
                SetHiddenFromPlayers(d_.context, Pick(0, 1) == 0);
                return "Hide";
            case 4:
                if (HasData()) {
                    if (battle.running()) d_.screen.askAnswers = {true};
                    BeginEnd(d_.context);
                }
                return "Begin/End";
            case 5:
                if (battle.running()) Take(d_.context);
                return "Take";
            default:
                if (HasData() && battle.CombatantCount < 90) {
                    d_.screen.openFileAnswers = {AnyFile()};
                    AppendBattle(d_.context);
                    if (const auto own = own_.find(identity_); own != own_.end())
                        own->second.wholePath = true;
                }
                return "Append";
        }
    }

    std::mt19937 random_;
    Desk d_;
    std::string pending_;
    int identity_ = 0;
    int fresh_ = 1;
    std::vector<int> identities_{0};  // the battle each point of the history shows
    std::map<int, Own> own_;
    std::map<std::string, Text> lastText_;
};

TEST(TheBattlesFile, HoldsThroughAnyMixOfCommandsFilesAndUndo) {
    int openings = 0;
    int saves = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        FilePlayer player(seed);
        for (int action = 0; action < 300 && !::testing::Test::HasFailure(); ++action)
            player.Check(player.PlayOne() + " (action " + std::to_string(action) + ")");
        openings += player.openings;
        saves += player.saves;
    }
    EXPECT_GT(openings, 100);
    EXPECT_GT(saves, 100);
}

}  // namespace
}  // namespace vesk
