#pragma once

#include "engine/BattleFiles.h"
#include "engine/Records.h"

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

struct Battle;
struct Context;
class Dice;

// The first item of every battle file.
inline constexpr std::string_view kBattleFileHeader = "KorvaTools - VESK - v1.0";

// The longest text a record is meant to hold, in characters: what the program's one-line boxes take.
inline constexpr std::size_t kMaxTextCharacters = 32767;

// The largest battle file the format allows: 100 combatants and 100 events with every text at
// kMaxTextCharacters characters of up to 4 bytes and every number at its widest (some 79 MB, where a
// battle of long notes takes a few hundred KB). Open and Append refuse anything larger unread.
inline constexpr std::size_t kMaxBattleFileBytes = [] {
    constexpr std::size_t text = 2 + 4 * kMaxTextCharacters + 1;  // its quotes and separator
    constexpr std::size_t number = 12;                            // "-1000000000" and a separator
    constexpr std::size_t lineEnds = 2 * 2;
    constexpr std::size_t start = 3 + text + 4 * number + lineEnds;  // a byte order mark, lines 1 and 2
    constexpr std::size_t combatant = 5 * text + 22 * number + lineEnds;
    constexpr std::size_t event = text + number + lineEnds;
    return start + kMaxRows * (combatant + event);
}();

// The whole battle as the text of a battle file: UTF-8, lines ended by CR LF, a double quote
// inside a text written twice.
std::string BattleFileText(const Battle& battle);

// What a save keeps of the battle: the text of its file and the marks beside it. Whether the
// battle differs from its file is this compared with what the file was last known to hold.
FileText SavedText(const Battle& battle);

// What a save kept: the battle in its file, and the marks beside it.
struct SaveOutcome {
    bool battle = false;
    bool marks = false;
    explicit operator bool() const { return battle; }
};

// Writes the battle to path through a temporary file in the same folder, so that a failed save
// never damages the file that was there, and the hidden marks beside it. Reports its own failures;
// shows the stage in the caption. True when the battle is in the file. What the file and the marks
// then hold goes into Battle::Files.
SaveOutcome SaveBattle(Context& context, const std::string& path);

// "VESK - " and the title of the battle's own file (its whole path after an Append), or "VESK"
// while it has none: the caption names exactly the file Save writes.
std::string BattleCaption(const Battle& battle);
// Makes caption the battle's Caption and shows it at once, for a file being read or written.
void ShowFileCaption(Context& context, const std::string& caption);

enum class ReadResult {
    Read,
    WrongFormat,  // the first item is not the header
    TooLarge,     // larger than any battle file (kMaxBattleFileBytes)
    Failed,       // the file ends early, holds a number out of range or cannot be read
};

// Reads the bytes of a battle file from in, as Open and Append do: the header is checked from the
// first bytes, so that another kind of file is refused (WrongFormat) without reading it, and a file
// larger than any battle is refused (TooLarge) before it is read. Failed when the stream fails
// anywhere, at the end too: a read that breaks off part-way is never taken for the whole file.
ReadResult ReadBattleFileBytes(std::istream& in, std::string& bytes);

// Whether the first item of a file's bytes is the header: Read when it is, WrongFormat when it is
// another text, Failed when the file ends before it.
ReadResult CheckHeader(std::string_view bytes);

// Reads a battle file into the emptied tables and the battle state, as Open does. Whatever the
// outcome the battle is consistent: the counts match the rows read, references point into the
// tables, and rows above the counts are empty. A failed read leaves no battle running.
ReadResult ReadBattle(std::string_view bytes, Battle& battle);

// Adds the combatants and events of a battle file to the battle, as Append does: names made
// unique, references shifted, overdue actions rolled again, events placed in phase order, and
// whatever would go past 100 rows dropped. A file refused or failing anywhere adds nothing.
// fileRoster, when given, gets the names of the file's combatants as the file holds them, for the
// marks beside it (of a file of more than 100, the first 101: a roster no save wrote).
ReadResult AppendBattleFrom(std::string_view bytes, Battle& battle, Dice& dice,
                            std::vector<std::string>* fileRoster = nullptr);

// Makes any battle consistent: counts within 0..100, rows above them empty, references that point
// past the tables set to 0.
void MakeConsistent(Battle& battle);

}  // namespace vesk
