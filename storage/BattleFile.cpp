#include "storage/BattleFile.h"

#include "engine/Battle.h"
#include "engine/Context.h"
#include "engine/Numbers.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "storage/HiddenMarks.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace vesk {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLineEnd = "\r\n";

void PutText(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        // A quote is written twice so that the reader does not take it for the end of the text.
        if (c == '"') out += '"';
        out += c;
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

// A sibling of target that no file holds yet, for the text being saved.
fs::path TemporarySibling(const fs::path& target) {
    std::error_code ignored;
    for (int n = 1;; ++n) {
        fs::path candidate = target;
        candidate += ".saving~" + std::to_string(n);
        if (!fs::exists(fs::symlink_status(candidate, ignored))) return candidate;
    }
}

bool MarkedReadOnly(fs::perms perms) {
    return (perms & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) ==
           fs::perms::none;
}

}  // namespace

bool WriteWholeFile(const std::string& path, const std::string& text, std::string& stage) {
    stage = " opening file";
    if (path.empty()) return false;
    std::error_code error;
    fs::path target = path;
    // Replace the file a link points to, not the link.
    if (fs::is_symlink(fs::symlink_status(target, error))) {
        const fs::path resolved = fs::weakly_canonical(target, error);
        if (!error) target = resolved;
    }
    const fs::file_status status = fs::status(target, error);
    const bool exists = fs::exists(status);
    // Only a regular file is replaced: opening a FIFO waits for a reader for ever, and a folder or
    // a device holds no battle. The type is asked of the file system, which never blocks.
    if (exists && !fs::is_regular_file(status)) return false;
    if (exists) {
        // The game master's read-only mark is respected even where the folder would allow a rename.
        if (MarkedReadOnly(status.permissions())) return false;
        std::ofstream probe(target, std::ios::binary | std::ios::app);
        if (!probe) return false;
    }

    const fs::path written = TemporarySibling(target);
    std::ofstream out(written, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    auto discard = [&] {
        fs::remove(written, error);
        return false;
    };

    stage = " writing to file";
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    if (!out) {
        out.close();
        return discard();
    }

    stage = " closing file";
    out.close();
    if (!out) return discard();
    if (exists) fs::permissions(written, status.permissions(), error);
    fs::rename(written, target, error);
    if (error) return discard();
    return true;
}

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

bool SaveBattle(Context& context, const std::string& path) {
    ShowFileCaption(context, "Saving into file '" + path + "'...");
    std::string stage;
    const bool written = WriteWholeFile(path, BattleFileText(context.battle), stage);
    if (!written) context.screen.FileError("Error" + stage + " " + path, kTitle);
    // Save, Save As and the autosave all come through here, so the marks always follow the battle.
    if (written) SaveHiddenMarks(context.battle, path);
    // Even after an autosave the caption names the battle's own file.
    context.battle.State.Caption = BattleCaption(context.battle);
    return written;
}

std::string BattleCaption(const Battle& battle) {
    const BattleState& state = battle.State;
    return state.HasOwnFile ? "VESK - " + FileTitle(state.LastFilename) : kTitle;
}

void ShowFileCaption(Context& context, const std::string& caption) {
    context.battle.State.Caption = caption;
    context.screen.ShowCaption(caption);
}

}  // namespace vesk
