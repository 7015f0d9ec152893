#include "storage/HiddenMarks.h"

#include "engine/Battle.h"
#include "storage/BattleFile.h"
#include "storage/DiskFile.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

namespace vesk {

namespace {

constexpr std::string_view kHeader = "VESK - hidden from players";
// The marks by row start here. The lines above it name the hidden combatants as earlier versions
// read them; they hide by name alone, so they never show one that is hidden.
constexpr std::string_view kRowsLine = "[hidden rows]";
constexpr std::string_view kLineEnd = "\r\n";

// A name on one line: a backslash, CR and LF written as \\, \r and \n.
std::string Escaped(std::string_view name) {
    std::string out;
    for (const char c : name) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::string Unescaped(std::string_view line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char next = i + 1 < line.size() ? line[i + 1] : '\0';
        if (line[i] == '\\' && (next == '\\' || next == 'r' || next == 'n')) {
            out += next == 'r' ? '\r' : next == 'n' ? '\n' : '\\';
            ++i;
        } else {
            out += line[i];
        }
    }
    return out;
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        // CR LF is one line end.
        text.remove_prefix(end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1));
    }
    return lines;
}

// The names of a battle's combatants, in row order.
std::vector<std::string_view> RosterOf(const Battle& battle) {
    std::vector<std::string_view> roster;
    roster.reserve(static_cast<std::size_t>(std::max<int>(battle.CombatantCount, 0)));
    for (int row = 1; row <= battle.CombatantCount; ++row) roster.push_back(battle.combatant(row).Name);
    return roster;
}

// Which names the rows held when the marks were written, in their order: rows are trusted only for
// the roster they were written for (FNV-1a over each name's length and bytes).
std::string RosterLine(const std::vector<std::string_view>& roster) {
    std::uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](unsigned char byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    for (const std::string_view name : roster) {
        for (std::size_t size = name.size(), i = 0; i < 8; ++i, size >>= 8)
            add(static_cast<unsigned char>(size));
        for (const char c : name) add(static_cast<unsigned char>(c));
    }
    char digits[17] = {};
    std::to_chars(digits, digits + 16, hash, 16);
    return "roster " + std::to_string(roster.size()) + " " + digits;
}

// Which of the roster's combatants the side file's text hides, in the roster's order. The rows
// are taken as marked while the roster is the one they were written for; otherwise everybody of a
// hidden name is hidden.
std::vector<bool> HiddenBy(const std::vector<std::string_view>& roster, std::string_view text) {
    std::vector<bool> hidden(roster.size(), false);
    const std::vector<std::string_view> lines = Lines(text);
    if (lines.empty() || lines.front() != kHeader) return hidden;
    auto hideByName = [&](std::string_view name) {
        for (std::size_t i = 0; i < roster.size(); ++i)
            if (roster[i] == name) hidden[i] = true;
    };
    const auto section = std::find(lines.begin() + 1, lines.end(), kRowsLine);
    if (section == lines.end()) {
        // Written by an earlier version: a name per line.
        for (auto line = lines.begin() + 1; line != lines.end(); ++line)
            if (!line->empty()) hideByName(*line);
        return hidden;
    }
    const bool sameRoster = section + 1 != lines.end() && section[1] == RosterLine(roster);
    for (auto line = section + 1; line != lines.end() && !line->starts_with("["); ++line) {
        int row = 0;
        const auto [end, error] = std::from_chars(line->data(), line->data() + line->size(), row);
        if (error != std::errc() || end == line->data() + line->size() || *end != ' ') continue;
        const std::string name = Unescaped(line->substr(static_cast<std::size_t>(end - line->data()) + 1));
        // Rows of another roster (the battle file was changed by hand) are no guide: everybody of the
        // name stays hidden.
        const bool inRoster = row >= 1 && static_cast<std::size_t>(row) <= roster.size();
        if (sameRoster && inRoster && roster[static_cast<std::size_t>(row - 1)] == name)
            hidden[static_cast<std::size_t>(row - 1)] = true;
        else
            hideByName(name);
    }
    return hidden;
}

// Marks the rows from firstRow on as hidden says, as far as both go.
void MarkRows(Battle& battle, int firstRow, const std::vector<bool>& hidden) {
    for (std::size_t i = 0; i < hidden.size() && firstRow + static_cast<int>(i) <= battle.CombatantCount; ++i)
        battle.combatant(firstRow + static_cast<int>(i)).HiddenFromPlayers = hidden[i];
}

// Whether the file at path (a link followed) begins with the side file's first line: only such a file is
// the marks', to be removed when nobody is hidden. Anything but a regular file is not read at all.
bool BeginsAsSideFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::status(path, error))) return false;
    std::ifstream in(path, std::ios::binary);
    std::string start(kHeader.size() + 1, '\0');
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    start.resize(static_cast<std::size_t>(in.gcount()));
    return start.starts_with(kHeader) &&
           (start.size() == kHeader.size() || start.back() == '\r' || start.back() == '\n');
}

}  // namespace

std::string HiddenMarksPath(const std::string& battlePath) {
    return battlePath + ".players";
}

std::string HiddenMarksText(const Battle& battle) {
    std::string names;
    std::string rows;
    std::set<std::string_view> named;
    for (int row = 1; row <= battle.CombatantCount; ++row) {
        const Combatant& c = battle.combatant(row);
        if (!c.HiddenFromPlayers) continue;
        rows += std::to_string(row) + " " + Escaped(c.Name) + std::string(kLineEnd);
        // What an earlier version can read: each name on a line of its own.
        const bool oneLine = c.Name.find_first_of("\r\n") == std::string::npos;
        if (oneLine && !c.Name.empty() && c.Name != kRowsLine && named.insert(c.Name).second)
            names += c.Name + std::string(kLineEnd);
    }
    if (rows.empty()) return {};
    return std::string(kHeader) + std::string(kLineEnd) + names + std::string(kRowsLine) +
           std::string(kLineEnd) + RosterLine(RosterOf(battle)) + std::string(kLineEnd) + rows;
}

void ApplyHiddenMarks(Battle& battle, std::string_view text) {
    MarkRows(battle, 1, HiddenBy(RosterOf(battle), text));
}

bool SaveHiddenMarks(const Battle& battle, const std::string& battlePath, std::string& reason) {
    // Beside the file the battle went into, also when it was saved through a link to it.
    const std::string path = HiddenMarksPath(FileBehindLinks(battlePath));
    const std::string text = HiddenMarksText(battle);
    WriteFailure failure;
    bool kept = true;
    if (!text.empty()) {
        // A link in the side file's place is replaced, never followed: it may lead to the battle file.
        kept = WriteWholeFile(path, text, failure, AtLink::ReplaceLink);
    } else if (BeginsAsSideFile(path)) {
        // Whatever else stands there is somebody else's, and hides nobody.
        kept = RemoveFile(path, failure);
    }
    if (!kept) reason = DescribeWriteFailure(failure);
    return kept;
}

namespace {

// The marks of 100 combatants: each name twice (a name per line and a row), at kMaxTextCharacters
// characters of up to 4 bytes.
constexpr std::size_t kMaxSideFileBytes = 1024 + kMaxRows * (2 * 4 * kMaxTextCharacters + 16);

// The side file's text: empty when there is none, or something else than a file stands there, or a
// file that is not a side file; std::nullopt with reason when a side file stands there that cannot be
// read whole.
std::optional<std::string> SideFileText(const std::string& battlePath, std::string& reason) {
    const std::string path = HiddenMarksPath(FileBehindLinks(battlePath));
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::status(path, error))) return std::string();
    std::string bytes;
    const auto in = OpenRegularFile(path);
    const ByteRead read = in ? ReadAtMost(*in, kMaxSideFileBytes, bytes) : ByteRead::Failed;
    if (read == ByteRead::Read) return bytes;
    // A large file of another kind is somebody else's.
    if (read == ByteRead::TooLarge && !bytes.starts_with(kHeader)) return std::string();
    reason = path +
             (read == ByteRead::TooLarge ? " is larger than the marks of a full battle" : " cannot be read");
    return std::nullopt;
}

// Which of the roster the side file beside battlePath hides. Marks that cannot be known hide
// everybody they could be about, so that nobody is shown by mistake: then false, with reason.
bool HiddenBeside(const std::string& battlePath, const std::vector<std::string_view>& roster,
                  std::vector<bool>& hidden, std::string& reason) {
    const auto text = SideFileText(battlePath, reason);
    hidden = text ? HiddenBy(roster, *text) : std::vector<bool>(roster.size(), true);
    return text.has_value();
}

}  // namespace

bool LoadHiddenMarks(Battle& battle, const std::string& battlePath, std::string& reason) {
    std::vector<bool> hidden;
    const bool known = HiddenBeside(battlePath, RosterOf(battle), hidden, reason);
    MarkRows(battle, 1, hidden);
    return known;
}

bool LoadAppendedHiddenMarks(Battle& battle, int firstRow, const std::vector<std::string>& fileRoster,
                             const std::string& battlePath, std::string& reason) {
    std::vector<bool> hidden;
    const bool known = HiddenBeside(battlePath, {fileRoster.begin(), fileRoster.end()}, hidden, reason);
    MarkRows(battle, firstRow, hidden);
    return known;
}

}  // namespace vesk
