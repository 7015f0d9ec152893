#include "actions/FileCommands.h"

#include "actions/Command.h"
#include "actions/Dialogs.h"
#include "engine/Battle.h"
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
const std::string kSaveBeforeExit = "The battle has changed since it was last saved. Save it before exiting?";

bool HasData(const Battle& battle) {
    return battle.CombatantCount > 0 || battle.EventCount > 0;
}

// What a save keeps of the battle: its file and the marks beside it. Exit compares with this.
std::string SavedText(const Battle& battle) {
    return BattleFileText(battle) + HiddenMarksText(battle);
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

// The bytes of the chosen file, or std::nullopt after the reason was shown and the caption put
// back as it was.
std::optional<std::string> ReadChosenFile(CommandContext& context, const std::string& path,
                                          const std::string& caption) {
    const std::unique_ptr<std::istream> in =
        context.openFile ? context.openFile(path) : OpenRegularFile(path);
    std::string bytes;
    if (!in)
        context.screen.FileError("Error opening file " + path, kTitle);
    else if (ReportRead(context, ReadBattleFileBytes(*in, bytes), path))
        return bytes;
    context.battle.State.Caption = caption;
    return std::nullopt;
}

// The battle is cleared only for a file that has been read and begins with the header: a file
// that cannot be read, or is refused, changes nothing.
void LoadFile(CommandContext& context, const std::string& path) {
    Battle& battle = context.battle;
    BattleState& state = battle.State;
    const std::string caption = state.Caption;
    ShowFileCaption(context, "Loading from file '" + path + "'...");
    const auto bytes = ReadChosenFile(context, path, caption);
    if (!bytes) return;
    // An opened file starts afresh, the log of the battle before included; the editor no longer
    // shows a row that is gone.
    ResetBattle(battle);
    const ReadResult result = ReadBattle(*bytes, battle);
    // Whatever rows were read keep the marks they were saved with.
    LoadHiddenMarks(battle, path);
    if (!ReportRead(context, result, path)) {
        // The rows read before the failure stay and are shown; no battle runs.
        state.Caption = kTitle;
        ShowTables(battle);
        AdvanceClock(context);
        return;
    }
    state.LastFilename = path;
    state.HasOwnFile = true;
    state.Caption = "VESK - " + FileTitle(path);
    ShowTables(battle);
    AdvanceClock(context);
    // Exit compares with the battle as it stands once the clock has chosen who acts.
    state.SavedFileText = SavedText(battle);
}

void Open(CommandContext& context) {
    Battle& battle = context.battle;
    const bool asked = HasData(battle);
    if (asked && !context.screen.Ask("Really load over current data?", kTitle)) return;
    const auto path = ChooseFile(context, "Load combat");
    if (!path) {
        // Yes to losing the battle, then no file: it is cleared as the game master agreed, with
        // no actor left in the battle bar.
        if (asked) {
            ResetBattle(battle);
            battle.State.ActionText.clear();
            battle.State.WsText = "0";
        }
        return;
    }
    LoadFile(context, *path);
}

// Writes LastFilename, which then is the battle's own file: Save writes there, Exit compares
// with what it holds.
bool SaveOwnFile(CommandContext& context) {
    BattleState& state = context.battle.State;
    if (!SaveBattle(context, state.LastFilename)) return false;
    state.HasOwnFile = true;
    state.SavedFileText = SavedText(context.battle);
    state.Caption = BattleCaption(context.battle);
    return true;
}

bool SaveAs(CommandContext& context) {
    BattleState& state = context.battle.State;
    const auto path = context.dialogs.ChooseSaveFile("Save combat as", state.LastFilename);
    if (!path || path->empty()) return false;
    state.LastFilename = *path;
    // Until the battle is in it, the new name is only proposed again by the next Save.
    state.HasOwnFile = false;
    return SaveOwnFile(context);
}

bool Save(CommandContext& context) {
    // The remembered name may be yesterday's battle: it is only proposed, never written unasked.
    if (!context.battle.State.HasOwnFile) return SaveAs(context);
    return SaveOwnFile(context);
}

// Only what a save keeps counts: the log never reaches the file, so saving would not keep it.
bool ChangedSinceSaved(const Battle& battle) {
    return HasData(battle) && SavedText(battle) != battle.State.SavedFileText;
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
    const std::string caption = battle.State.Caption;
    ShowFileCaption(context, "Appending from file '" + *path + "'...");
    const auto bytes = ReadChosenFile(context, *path, caption);
    if (!bytes) return;
    // A file refused or failing anywhere has added nothing: the battle, its log and clock stay.
    const int firstRow = battle.CombatantCount + 1;
    if (!ReportRead(context, AppendBattleFrom(*bytes, battle, context.dice), *path)) {
        battle.State.Caption = caption;
        return;
    }
    LoadAppendedHiddenMarks(battle, firstRow, *bytes, *path);
    battle.State.Caption = battle.State.HasOwnFile ? "VESK - " + battle.State.LastFilename : kTitle;
    ShowTables(battle);
}

bool SaveCurrent(CommandContext& context) {
    const CommandStep step(context, CommandStep::Unrecorded::File);
    return Save(context);
}

bool SaveBattleAs(CommandContext& context) {
    const CommandStep step(context, CommandStep::Unrecorded::File);
    return SaveAs(context);
}

bool ConfirmExit(CommandContext& context) {
    const CommandStep step(context, CommandStep::Unrecorded::File);
    if (!ChangedSinceSaved(context.battle)) return true;
    switch (context.screen.AskYesNoCancel(kSaveBeforeExit, kTitle)) {
        case Answer::Yes:
            return Save(context);
        case Answer::No:
            return true;
        case Answer::Cancel:
            break;
    }
    return false;
}

}  // namespace vesk
