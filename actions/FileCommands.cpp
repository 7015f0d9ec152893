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

#include <optional>
#include <string>

namespace vesk {

namespace {

const std::string kWrongFormat = "Error: file is of incorrect format.";
const std::string kSaveBeforeExit = "The battle has changed since it was last saved. Save it before exiting?";

bool HasData(const Battle& battle) {
    return battle.CombatantCount > 0 || battle.EventCount > 0;
}

std::optional<std::string> ChooseFile(CommandContext& context, const std::string& title) {
    auto path = context.dialogs.ChooseOpenFile(title, context.battle.State.LastFilename);
    if (!path || path->empty()) return std::nullopt;
    return path;
}

// Shows whatever the tables now hold: the lists, the first combatant in the editor.
void ShowTables(CommandContext& context) {
    context.screen.RefreshCombatantLists();
    if (context.battle.CombatantCount > 0) context.screen.SelectCombatant(0);
    context.screen.UpdateCombatantControls();
}

// Reports a refused or failed read. Returns true when the read went through.
bool ReportRead(CommandContext& context, ReadResult result, const std::string& path) {
    switch (result) {
        case ReadResult::Read:
            return true;
        case ReadResult::WrongFormat:
            context.screen.RuleBroken(kWrongFormat, kTitle);
            return false;
        case ReadResult::Failed:
            context.screen.FileError("Error reading from file " + path, kTitle);
            return false;
    }
    return false;
}

// When Open clears the battle and no file follows, the window shows the empty battle: no actor in
// the battle bar and no commands for rows that are gone.
void ShowClearedBattle(CommandContext& context) {
    Screen& screen = context.screen;
    screen.UpdateCombatantControls();
    screen.SetActionLabel("");
    screen.SetStatusLabel("");
    screen.SetWsBox("0");
    screen.UpdateBattleControls();
}

// The bytes of the chosen file, or std::nullopt after the reason was shown and the caption put
// back as it was.
std::optional<std::string> ReadChosenFile(CommandContext& context, const std::string& path,
                                          const std::string& caption) {
    std::string bytes;
    std::string stage;
    if (ReadWholeFile(path, bytes, stage)) return bytes;
    context.screen.FileError("Error" + stage + " " + path, kTitle);
    context.screen.SetCaption(caption);
    return std::nullopt;
}

// The battle is cleared only for a file that has been read and begins with the header: a file
// that cannot be read, or is refused, changes nothing.
void LoadFile(CommandContext& context, const std::string& path, bool asked) {
    Screen& screen = context.screen;
    Battle& battle = context.battle;
    const std::string caption = screen.Caption();
    screen.SetCaption("Loading from file '" + path + "'...");
    const auto bytes = ReadChosenFile(context, path, caption);
    if (!bytes) return;
    if (!ReportRead(context, CheckHeader(*bytes), path)) {
        screen.SetCaption(caption);
        return;
    }
    // The editor must not keep showing, and writing to, a row that is gone. An opened file starts
    // afresh, the log of the battle before included.
    if (asked) screen.ClearEditor();
    ResetBattle(context);
    const ReadResult result = ReadBattle(*bytes, battle);
    if (!ReportRead(context, result, path)) {
        // The rows read before the failure stay and are shown; no battle runs.
        screen.SetCaption(kTitle);
        ShowTables(context);
        AdvanceClock(context);
        return;
    }
    battle.State.LastFilename = path;
    battle.State.HasOwnFile = true;
    screen.SetCaption("VESK - " + FileTitle(path));
    ShowTables(context);
    AdvanceClock(context);
    // Exit compares with the battle as it stands once the clock has chosen who acts.
    battle.State.SavedFileText = BattleFileText(battle);
    screen.UpdateBattleControls();
}

}  // namespace

void OpenBattle(CommandContext& context) {
    Battle& battle = context.battle;
    const bool asked = HasData(battle);
    if (asked && !context.screen.Ask("Really load over current data?", kTitle)) return;
    const auto path = ChooseFile(context, "Load combat");
    if (!path) {
        // Yes to losing the battle, then no file: it is cleared as the game master agreed.
        if (asked) {
            context.screen.ClearEditor();
            ResetBattle(context);
            ShowClearedBattle(context);
        }
        return;
    }
    LoadFile(context, *path, asked);
}

void AppendBattle(CommandContext& context) {
    Battle& battle = context.battle;
    if (!HasData(battle)) {
        OpenBattle(context);
        return;
    }
    const auto path = ChooseFile(context, "Append combatants and events from");
    if (!path) return;
    Screen& screen = context.screen;
    const std::string caption = screen.Caption();
    screen.SetCaption("Appending from file '" + *path + "'...");
    const auto bytes = ReadChosenFile(context, *path, caption);
    if (!bytes) return;
    // A file refused or failing anywhere has added nothing: the battle, its log and clock stay.
    if (!ReportRead(context, AppendBattleFrom(*bytes, battle, context.dice), *path)) {
        screen.SetCaption(caption);
        return;
    }
    screen.SetCaption(battle.State.HasOwnFile ? "VESK - " + battle.State.LastFilename : kTitle);
    ShowTables(context);
}

namespace {

// Writes LastFilename, which then is the battle's own file: Save writes there, Exit compares
// with what it holds.
bool SaveOwnFile(CommandContext& context) {
    BattleState& state = context.battle.State;
    if (!SaveBattle(context, state.LastFilename)) return false;
    state.HasOwnFile = true;
    state.SavedFileText = BattleFileText(context.battle);
    context.screen.SetCaption(BattleCaption(context.battle));
    return true;
}

// Only what the file holds counts: the log never reaches it, so saving would not keep it.
bool ChangedSinceSaved(const Battle& battle) {
    return HasData(battle) && BattleFileText(battle) != battle.State.SavedFileText;
}

}  // namespace

bool SaveCurrent(CommandContext& context) {
    // The remembered name may be yesterday's battle: it is only proposed, never written unasked.
    if (!context.battle.State.HasOwnFile) return SaveBattleAs(context);
    return SaveOwnFile(context);
}

bool SaveBattleAs(CommandContext& context) {
    BattleState& state = context.battle.State;
    const auto path = context.dialogs.ChooseSaveFile("Save combat as", state.LastFilename);
    if (!path || path->empty()) return false;
    state.LastFilename = *path;
    // Until the battle is in it, the new name is only proposed again by the next Save.
    state.HasOwnFile = false;
    return SaveOwnFile(context);
}

bool ConfirmExit(CommandContext& context) {
    if (!ChangedSinceSaved(context.battle)) return true;
    switch (context.screen.AskYesNoCancel(kSaveBeforeExit, kTitle)) {
        case Answer::Yes:
            return SaveCurrent(context);
        case Answer::No:
            return true;
        case Answer::Cancel:
            break;
    }
    return false;
}

}  // namespace vesk
