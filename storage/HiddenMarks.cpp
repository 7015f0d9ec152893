#include "storage/HiddenMarks.h"

#include "engine/Battle.h"
#include "storage/BattleFile.h"
#include "storage/DiskFile.h"

#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

namespace vesk {

namespace {

constexpr std::string_view kHeader = "VESK - hidden from players";
constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

std::string HiddenMarksPath(const std::string& battlePath) {
    return battlePath + ".players";
}

std::string HiddenMarksText(const Battle& battle) {
    std::string text;
    for (int row = 1; row <= battle.CombatantCount; ++row) {
        const Combatant& c = battle.combatant(row);
        // A name broken over lines could not be read back as one.
        if (!c.HiddenFromPlayers || c.Name.find_first_of("\r\n") != std::string::npos) continue;
        if (text.empty()) text = std::string(kHeader) + std::string(kLineEnd);
        text += c.Name + std::string(kLineEnd);
    }
    return text;
}

void ApplyHiddenMarks(Battle& battle, std::string_view text) {
    std::set<std::string, std::less<>> names;
    bool header = true;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (header) {
            if (line != kHeader) return ApplyHiddenMarks(battle, {});
            header = false;
        } else if (!line.empty()) {
            names.emplace(line);
        }
    }
    for (int row = 1; row <= battle.CombatantCount; ++row) {
        Combatant& c = battle.combatant(row);
        c.HiddenFromPlayers = names.count(c.Name) > 0;
    }
}

void SaveHiddenMarks(const Battle& battle, const std::string& battlePath) {
    const std::string path = HiddenMarksPath(battlePath);
    const std::string text = HiddenMarksText(battle);
    if (!text.empty()) {
        // A link in the side file's place is replaced, never followed: it may lead to the battle file.
        WriteFailure failure;
        WriteWholeFile(path, text, failure, AtLink::ReplaceLink);
        return;
    }
    std::error_code error;
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error)))
        std::filesystem::remove(path, error);
}

namespace {

std::string SideFileText(const std::string& battlePath) {
    std::string bytes;
    std::string stage;
    // A side file larger than any list of 100 names is not ours.
    std::error_code error;
    const std::string path = HiddenMarksPath(battlePath);
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > 1'000'000 || !ReadWholeFile(path, bytes, stage)) bytes.clear();
    return bytes;
}

}  // namespace

void LoadHiddenMarks(Battle& battle, const std::string& battlePath) {
    ApplyHiddenMarks(battle, SideFileText(battlePath));
}

void LoadAppendedHiddenMarks(Battle& battle, int firstRow, std::string_view fileBytes,
                             const std::string& battlePath) {
    // The file's combatants under the names the side file knows them by, in the order Append added them.
    const auto file = std::make_unique<Battle>();
    ReadBattle(fileBytes, *file);
    ApplyHiddenMarks(*file, SideFileText(battlePath));
    for (int row = firstRow, fileRow = 1; row <= battle.CombatantCount && fileRow <= file->CombatantCount;
         ++row, ++fileRow)
        battle.combatant(row).HiddenFromPlayers = file->combatant(fileRow).HiddenFromPlayers;
}

}  // namespace vesk
