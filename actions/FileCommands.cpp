#include "actions/FileCommands.h"

#include "actions/Command.h"
#include "actions/Dialogs.h"
#include "engine/Battle.h"
#include "engine/BattleFiles.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Rows.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "storage/BattleFile.h"
#include "storage/DiskFile.h"
#include "storage/HiddenMarks.h"

#include <istream>
#include <memory>
#include <optional>
#include <string>

namespace vesk {

namespace {

const std::string kWrongFormat = "Error: file is of incorrect format.";
const std::string kTooLarge = "Error: file is too large to be a battle file.";
const std::string kChanged = "The battle has changed since it was last saved. ";

bool HasData(const Battle& battle) {
    return battle.CombatantCount > 0 || battle.EventCount > 0;
}

// Whether the battle in the window differs from what VESK last wrote to or read from its own
// file. Only what a save keeps counts: the log never reaches the file, so saving would not keep
// it. A battle without a file has something to lose once it holds anything.
bool ChangedSinceSaved(const Battle& battle) {
    const std::string* own = OwnFile(battle);
    if (own == nullptr) return HasData(battle);
    const FileText* last = battle.Files.LastText(*own);
    return last == nullptr || !(*last == SavedText(battle));
}

std::optional<std::string> ChooseFile(CommandContext& context, const std::string& title) {
    auto path = context.dialogs.ChooseOpenFile(title, context.battle.State.LastFilename);
    if (!path || path->empty()) return std::nullopt;
    return path;
}

// Shows whatever the tables now hold: the first combatant in the editor.
void ShowTables(Battle& battle) {
    SelectRow(battle, 1);
}

// Reports a refused or failed read. Returns true when the read went through.
bool ReportRead(CommandContext& context, ReadResult result, const std::string& path) {
    switch (result) {
        case ReadResult::Read:
            return true;
        case ReadResult::WrongFormat:
            context.screen.RuleBroken(kWrongFormat, kTitle);
            return false;
        case ReadResult::TooLarge:
            context.screen.RuleBroken(kTooLarge, kTitle);
            return false;
        case ReadResult::Failed:
            context.screen.FileError("Error reading from file " + path, kTitle);
            return false;
    }
    return false;
}

void ReportUnknownMarks(CommandContext& context, const std::string& reason) {
    context.screen.FileError("Hidden marks could not be read: " + reason +
                                 ". Everybody read from the file is hidden from the players.",
                             kTitle);
}

// The bytes of the chosen file, read with `doing` ("Loading") in the caption, or std::nullopt
// after the reason was shown. The caption goes back to the battle's at the command's end.
std::optional<std::string> ReadChosenFile(CommandContext& context, const std::string& path,
                                          const std::string& doing) {
    ShowFileCaption(context, doing + " from file '" + path + "'...");
    const std::unique_ptr<std::istream> in =
        context.openFile ? context.openFile(path) : OpenRegularFile(path);
    std::string bytes;
    if (!in)
        context.screen.FileError("Error opening file " + path, kTitle);
    else if (ReportRead(context, ReadBattleFileBytes(*in, bytes), path))
        return bytes;
    return std::nullopt;
}

// The battle is cleared only for a file that has been read and begins with the header: a file
// that cannot be read, or is refused, changes nothing.
void LoadFile(CommandContext& context, const std::string& path) {
    Battle& battle = context.battle;
    BattleState& state = battle.State;
    const auto bytes = ReadChosenFile(context, path, "Loading");
    if (!bytes) return;
    // An opened file starts afresh, the log of the battle before included; the editor no longer
    // shows a row that is gone.
    ResetBattle(battle);
    const ReadResult result = ReadBattle(*bytes, battle);
    // Whatever rows were read keep the marks they were saved with.
    std::string unknown;
    const bool marksKnown = LoadHiddenMarks(battle, path, unknown);
    if (!marksKnown) ReportUnknownMarks(context, unknown);
    if (!ReportRead(context, result, path)) {
        // The rows read before the failure stay and are shown, in a battle of no file; no battle
        // runs.
        ShowTables(battle);
        AdvanceClock(context);
        return;
    }
    state.LastFilename = path;
    battle.Files.SetOwnFile(state.BattleNumber, path);
    state.Caption = BattleCaption(battle);
    ShowTables(battle);
    AdvanceClock(context);
    // Exit compares with the battle as it stands once the clock has chosen who acts; marks that
    // could not be read are not what the disk holds, so Exit asks.
    FileText read = SavedText(battle);
    if (!marksKnown) read.marks.reset();
    battle.Files.Remember(path, read);
}

// Writes path, which then is the battle's own file: Save writes there, Exit compares with what
// it holds. A failed save leaves the battle's own file as it was.
bool SaveInto(CommandContext& context, const std::string& path) {
    Battle& battle = context.battle;
    if (!SaveBattle(context, path)) return false;
    battle.Files.SetOwnFile(battle.State.BattleNumber, path);
    battle.State.Caption = BattleCaption(battle);
    return true;
}

bool SaveAs(CommandContext& context) {
    BattleState& state = context.battle.State;
    const auto path = context.dialogs.ChooseSaveFile("Save combat as", state.LastFilename);
    if (!path || path->empty()) return false;
    // The chosen name is proposed again, even when the save fails.
    state.LastFilename = *path;
    return SaveInto(context, *path);
}

bool Save(CommandContext& context) {
    // The remembered name may be yesterday's battle: it is only proposed, never written unasked.
    const std::string* own = OwnFile(context.battle);
    if (own == nullptr) return SaveAs(context);
    const std::string path = *own;
    context.battle.State.LastFilename = path;
    return SaveInto(context, path);
}

enum class Consent { Stay, Given, NotAsked };

// Before the battle in the window gives way to another (New battle, Open, Exit): a battle that
// differs from its file is offered for saving, with Yes, No and Cancel; Yes saves, as Save As
// when it has no file. Where nothing would be lost, `question` is asked as it always was, when
// there is one and the battle holds anything.
Consent AgreeToLeave(CommandContext& context, const std::string& saveQuestion, const std::string& question) {
    Battle& battle = context.battle;
    if (ChangedSinceSaved(battle)) {
        switch (context.screen.AskYesNoCancel(kChanged + saveQuestion, kTitle)) {
            case Answer::Yes:
                return Save(context) ? Consent::Given : Consent::Stay;
            case Answer::No:
                return Consent::Given;
            case Answer::Cancel:
                return Consent::Stay;
        }
    }
    if (question.empty() || !HasData(battle)) return Consent::NotAsked;
    return context.screen.Ask(question, kTitle) ? Consent::Given : Consent::Stay;
}

void Open(CommandContext& context) {
    Battle& battle = context.battle;
    const Consent consent =
        AgreeToLeave(context, "Save it before opening another?", "Really load over current data?");
    if (consent == Consent::Stay) return;
    const auto path = ChooseFile(context, "Load combat");
    if (!path) {
        // Yes to losing the battle, then no file: it is cleared as the game master agreed, with
        // no actor left in the battle bar.
        if (consent == Consent::Given) {
            ResetBattle(battle);
            battle.State.ActionText.clear();
            battle.State.WsText = "0";
        }
        return;
    }
    LoadFile(context, *path);
}

}  // namespace

void OpenBattle(CommandContext& context) {
    const CommandStep step(context, "Open");
    Open(context);
}

void AppendBattle(CommandContext& context) {
    const CommandStep step(context, "Append");
    Battle& battle = context.battle;
    if (!HasData(battle)) {
        Open(context);
        return;
    }
    const auto path = ChooseFile(context, "Append combatants and events from");
    if (!path) return;
    const auto bytes = ReadChosenFile(context, *path, "Appending");
    if (!bytes) return;
    // A file refused or failing anywhere has added nothing: the battle, its log and clock stay.
    const int firstRow = battle.CombatantCount + 1;
    std::vector<std::string> fileRoster;
    if (!ReportRead(context, AppendBattleFrom(*bytes, battle, context.dice, &fileRoster), *path)) return;
    std::string unknown;
    if (!LoadAppendedHiddenMarks(battle, firstRow, fileRoster, *path, unknown))
        ReportUnknownMarks(context, unknown);
    // The caption names the whole path of the battle's own file from now on.
    battle.Files.ShowWholePath(battle.State.BattleNumber);
    ShowTables(battle);
}

bool ZapBattle(CommandContext& context) {
    const CommandStep step(context, "New Battle");
    if (AgreeToLeave(context, "Save it before starting a new battle?", "Really zap all current data?") ==
        Consent::Stay)
        return false;
    ResetBattle(context.battle);
    return true;
}

bool SaveCurrent(CommandContext& context) {
    const CommandStep step(context);
    return Save(context);
}

bool SaveBattleAs(CommandContext& context) {
    const CommandStep step(context);
    return SaveAs(context);
}

bool ConfirmExit(CommandContext& context) {
    const CommandStep step(context);
    return AgreeToLeave(context, "Save it before exiting?", {}) != Consent::Stay;
}

}  // namespace vesk
