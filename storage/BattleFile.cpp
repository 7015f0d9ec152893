#include "storage/BattleFile.h"

#include "engine/Battle.h"
#include "engine/Context.h"
#include "engine/Numbers.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "storage/DiskFile.h"
#include "storage/HiddenMarks.h"

namespace vesk {

namespace {

constexpr const char* kLineEnd = "\r\n";

void PutText(std::string& out, std::string_view text) {
    out += '"';
    // A quote is written twice so that the reader does not take it for the end of the text. The
    // runs between quotes go in whole: a full table's notes are most of an Open's cost otherwise.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t quote = text.find('"', at);
        const std::size_t end = quote == std::string_view::npos ? text.size() : quote + 1;
        out.append(text.substr(at, end - at));
        if (quote != std::string_view::npos) out += '"';
        at = end;
    }
    out += '"';
}

void PutNumber(std::string& out, long long value) {
    out += Decimal(value);
}

void PutCombatant(std::string& out, const Combatant& c) {
    PutText(out, c.Name);
    for (const std::int16_t n : {c.NextAction, c.Saves, c.Parry, c.ParryAt, c.WS, c.LastDefender, c.LastOB,
                                 c.Delay, c.MV, c.MN, c.AT, c.DB}) {
        out += ',';
        PutNumber(out, n);
    }
    out += ',';
    PutText(out, c.Attacks);
    out += ',';
    PutNumber(out, c.CurHp);
    out += ',';
    PutNumber(out, c.OptHp);
    out += kLineEnd;

    bool first = true;
    for (const std::int16_t n :
         {c.Bleed, c.Heal, c.Clot, c.CapLoss, c.Stuns, c.StunNoParries, c.LostInits, c.Penalty}) {
        if (!first) out += ',';
        first = false;
        PutNumber(out, n);
    }
    for (const std::string* text : {&c.MustParry, &c.BonusPenalty, &c.Notes}) {
        out += ',';
        PutText(out, *text);
    }
    out += kLineEnd;
}

// "Error", the stage and the path; where the folder takes no temporary file, why the file itself
// could not be saved either.
std::string SaveErrorMessage(const std::string& path, const WriteFailure& failure) {
    std::string message = "Error" + failure.stage + " " + path;
    if (failure.problem == WriteFailure::Problem::NoTemporary)
        message += ": no temporary file can be made beside it to save through (" + failure.system + ")";
    return message;
}

}  // namespace

std::string BattleFileText(const Battle& battle) {
    std::string out;
    out.reserve(256 + 512 * static_cast<std::size_t>(battle.CombatantCount > 0 ? battle.CombatantCount : 0));
    PutText(out, kBattleFileHeader);
    out += kLineEnd;
    PutNumber(out, battle.State.Phase);
    out += ',';
    PutNumber(out, battle.State.Last_Bleeding_Phase);
    out += ',';
    PutNumber(out, battle.CombatantCount);
    out += ',';
    PutNumber(out, battle.EventCount);
    out += kLineEnd;
    for (int row = 1; row <= battle.CombatantCount; ++row) PutCombatant(out, battle.combatant(row));
    for (int row = 1; row <= battle.EventCount; ++row) {
        PutNumber(out, battle.event(row).Phase);
        out += ',';
        PutText(out, battle.event(row).Description);
        out += kLineEnd;
    }
    return out;
}

FileText SavedText(const Battle& battle) {
    return FileText{BattleFileText(battle), HiddenMarksText(battle)};
}

SaveOutcome SaveBattle(Context& context, const std::string& path) {
    ShowFileCaption(context, "Saving into file '" + path + "'...");
    Battle& battle = context.battle;
    SaveOutcome outcome;
    WriteFailure failure;
    FileText saved = SavedText(battle);
    outcome.battle = WriteWholeFile(path, saved.battle, failure);
    if (!outcome.battle) context.screen.FileError(SaveErrorMessage(path, failure), kTitle);
    // Save, Save As and the autosave all come through here, so the marks always follow the battle,
    // and what the file now holds is known whoever wrote it. Marks not written are unknown, so that
    // the battle counts as differing from its file until they are.
    std::string reason;
    if (outcome.battle) outcome.marks = SaveHiddenMarks(battle, path, reason);
    if (outcome.battle && !outcome.marks)
        context.screen.FileError("Hidden marks could not be saved: " + reason, kTitle);
    if (outcome.battle) {
        if (!outcome.marks) saved.marks.reset();
        battle.Files.Remember(path, std::move(saved));
    }
    // Even after an autosave the caption names the battle's own file.
    battle.State.Caption = BattleCaption(battle);
    return outcome;
}

std::string BattleCaption(const Battle& battle) {
    const std::string* own = OwnFile(battle);
    if (own == nullptr) return kTitle;
    return "VESK - " + (battle.Files.ShowsWholePath(battle.State.BattleNumber) ? *own : FileTitle(*own));
}

void ShowFileCaption(Context& context, const std::string& caption) {
    context.battle.State.Caption = caption;
    context.screen.ShowCaption(caption);
}

}  // namespace vesk
