#include "storage/HiddenMarks.h"

#include "engine/Battle.h"
#include "engine/PlayerToken.h"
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
// Each player's link, after the rows, so that a version that knows no links stops at its heading.
constexpr std::string_view kLinksLine = "[player links]";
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

// A line "<row> <rest>": the row and the rest; nothing for any other line.
std::optional<std::pair<int, std::string_view>> RowAndRest(std::string_view line) {
    int row = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), row);
    if (error != std::errc() || end == line.data() + line.size() || *end != ' ') return std::nullopt;
    return std::pair{row, line.substr(static_cast<std::size_t>(end - line.data()) + 1)};
}

// The index of the roster's row, when the roster is the one the rows were written for and that row
// still holds the name.
std::optional<std::size_t> SameRow(const std::vector<std::string_view>& roster, bool sameRoster, int row,
                                   std::string_view name) {
    if (!sameRoster || row < 1 || static_cast<std::size_t>(row) > roster.size()) return std::nullopt;
    const auto index = static_cast<std::size_t>(row - 1);
    if (roster[index] != name) return std::nullopt;
    return index;
}

// The index of the one combatant of that name; nothing when there is none or more than one.
std::optional<std::size_t> OnlyOneNamed(const std::vector<std::string_view>& roster, std::string_view name) {
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < roster.size(); ++i)
        if (roster[i] == name) {
            if (found) return std::nullopt;
            found = i;
        }
    return found;
}

// What the side file says of each of a roster's combatants, in the roster's order: whether it is
// hidden, and its player's link (empty for none).
struct RowMarks {
    std::vector<bool> hidden;
    std::vector<std::string> links;
};

// Each link goes to its row while the roster is the one it was written for, else to the one
// combatant of its name. A name two combatants share, or a token given already, gets no link: its
// player is given a new one rather than another's card.
void LinksBy(const std::vector<std::string_view>& roster, const std::vector<std::string_view>& lines,
             bool sameRoster, std::vector<std::string>& links) {
    auto line = std::find(lines.begin(), lines.end(), kLinksLine);
    if (line == lines.end()) return;
    for (++line; line != lines.end() && !line->starts_with("["); ++line) {
        const auto entry = RowAndRest(*line);
        if (!entry) continue;
        const auto [row, rest] = *entry;
        const std::size_t blank = rest.find(' ');
        if (blank == std::string_view::npos) continue;
        const std::string_view token = rest.substr(0, blank);
        const std::string name = Unescaped(rest.substr(blank + 1));
        if (!IsPlayerToken(token) || std::find(links.begin(), links.end(), token) != links.end()) continue;
        auto index = SameRow(roster, sameRoster, row, name);
        if (!index) index = OnlyOneNamed(roster, name);
        if (index && links[*index].empty()) links[*index] = std::string(token);
    }
}

// Which of the roster's combatants the side file's text hides, and their links. The rows are taken as
// marked while the roster is the one they were written for; otherwise everybody of a hidden name is
// hidden.
RowMarks MarksBy(const std::vector<std::string_view>& roster, std::string_view text) {
    RowMarks marks{std::vector<bool>(roster.size(), false), std::vector<std::string>(roster.size())};
    const std::vector<std::string_view> lines = Lines(text);
    if (lines.empty() || lines.front() != kHeader) return marks;
    auto hideByName = [&](std::string_view name) {
        for (std::size_t i = 0; i < roster.size(); ++i)
            if (roster[i] == name) marks.hidden[i] = true;
    };
    const auto section = std::find(lines.begin() + 1, lines.end(), kRowsLine);
    if (section == lines.end()) {
        // Written by an earlier version: a name per line.
        for (auto line = lines.begin() + 1; line != lines.end(); ++line)
            if (!line->empty()) hideByName(*line);
        return marks;
    }
    const bool sameRoster = section + 1 != lines.end() && section[1] == RosterLine(roster);
    for (auto line = section + 1; line != lines.end() && !line->starts_with("["); ++line) {
        const auto entry = RowAndRest(*line);
        if (!entry) continue;
        const std::string name = Unescaped(entry->second);
        // Rows of another roster (the battle file was changed by hand) are no guide: everybody of the
        // name stays hidden.
        if (const auto index = SameRow(roster, sameRoster, entry->first, name))
            marks.hidden[*index] = true;
        else
            hideByName(name);
    }
    LinksBy(roster, lines, sameRoster, marks.links);
    return marks;
}

// Marks and links the rows from firstRow on as marks says, as far as both go. A link one of the rows
// before firstRow holds is not given twice: a file appended twice brings its links once.
void MarkRows(Battle& battle, int firstRow, const RowMarks& marks) {
    auto heldBefore = [&](const std::string& token) {
        for (int row = 1; row < firstRow && row <= battle.CombatantCount; ++row)
            if (battle.combatant(row).PlayerToken == token) return true;
        return false;
    };
    for (std::size_t i = 0;
         i < marks.hidden.size() && firstRow + static_cast<int>(i) <= battle.CombatantCount; ++i) {
        Combatant& c = battle.combatant(firstRow + static_cast<int>(i));
        c.HiddenFromPlayers = marks.hidden[i];
        const std::string& token = marks.links[i];
        c.PlayerToken = token.empty() || heldBefore(token) ? std::string() : token;
    }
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
    std::string links;
    std::set<std::string_view> named;
    for (int row = 1; row <= battle.CombatantCount; ++row) {
        const Combatant& c = battle.combatant(row);
        if (IsPlayerToken(c.PlayerToken))
            links +=
                std::to_string(row) + " " + c.PlayerToken + " " + Escaped(c.Name) + std::string(kLineEnd);
        if (!c.HiddenFromPlayers) continue;
        rows += std::to_string(row) + " " + Escaped(c.Name) + std::string(kLineEnd);
        // What an earlier version can read: each name on a line of its own.
        const bool oneLine = c.Name.find_first_of("\r\n") == std::string::npos;
        if (oneLine && !c.Name.empty() && c.Name != kRowsLine && named.insert(c.Name).second)
            names += c.Name + std::string(kLineEnd);
    }
    if (rows.empty() && links.empty()) return {};
    std::string text = std::string(kHeader) + std::string(kLineEnd) + names + std::string(kRowsLine) +
                       std::string(kLineEnd) + RosterLine(RosterOf(battle)) + std::string(kLineEnd) + rows;
    if (!links.empty()) text += std::string(kLinksLine) + std::string(kLineEnd) + links;
    return text;
}

void ApplyHiddenMarks(Battle& battle, std::string_view text) {
    MarkRows(battle, 1, MarksBy(RosterOf(battle), text));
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

// The marks and links of 100 combatants: each name three times (a name per line, a row and a link),
// at kMaxTextCharacters characters of up to 4 bytes, with a token and row numbers.
constexpr std::size_t kMaxSideFileBytes = 1024 + kMaxRows * (3 * 4 * kMaxTextCharacters + 64);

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

// What the side file beside battlePath says of the roster. Marks that cannot be known hide everybody
// they could be about, so that nobody is shown by mistake, and link nobody: then false, with reason.
bool MarksBeside(const std::string& battlePath, const std::vector<std::string_view>& roster, RowMarks& marks,
                 std::string& reason) {
    const auto text = SideFileText(battlePath, reason);
    marks = text ? MarksBy(roster, *text)
                 : RowMarks{std::vector<bool>(roster.size(), true), std::vector<std::string>(roster.size())};
    return text.has_value();
}

}  // namespace

bool LoadHiddenMarks(Battle& battle, const std::string& battlePath, std::string& reason) {
    RowMarks marks;
    const bool known = MarksBeside(battlePath, RosterOf(battle), marks, reason);
    MarkRows(battle, 1, marks);
    return known;
}

bool LoadAppendedHiddenMarks(Battle& battle, int firstRow, const std::vector<std::string>& fileRoster,
                             const std::string& battlePath, std::string& reason) {
    RowMarks marks;
    const bool known = MarksBeside(battlePath, {fileRoster.begin(), fileRoster.end()}, marks, reason);
    MarkRows(battle, firstRow, marks);
    return known;
}

}  // namespace vesk
