#pragma once

#include <string>
#include <string_view>

namespace vesk {

struct Battle;
struct Context;
class Dice;

// The first item of every battle file.
inline constexpr std::string_view kBattleFileHeader = "KorvaTools - VESK - v1.0";

// The whole battle as the text of a battle file: UTF-8, lines ended by CR LF, a double quote
// inside a text written twice.
std::string BattleFileText(const Battle& battle);

// What a save kept: the battle in its file, and the marks beside it.
struct SaveOutcome {
    bool battle = false;
    bool marks = false;
    explicit operator bool() const { return battle; }
};

// Writes the battle to path through a temporary file in the same folder, so that a failed save
// never damages the file that was there, and the hidden marks beside it. Reports its own failures;
// shows the stage in the caption. True when the battle is in the file.
SaveOutcome SaveBattle(Context& context, const std::string& path);

// "VESK - " and the title of the battle's own file, or "VESK" while it has none.
std::string BattleCaption(const Battle& battle);
// Makes caption the battle's Caption and shows it at once, for a file being read or written.
void ShowFileCaption(Context& context, const std::string& caption);

enum class ReadResult {
    Read,
    WrongFormat,  // the first item is not the header
    Failed,       // the file ends early, holds a number out of range or cannot be read
};

// Reads the whole of a regular file. Anything else (a folder, a FIFO, a device) is refused at
// once, without waiting on it. On failure returns false with stage naming the step that failed
// (" opening file", " reading from file"); a read that the system fails part-way is such a failure.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& stage);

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
ReadResult AppendBattleFrom(std::string_view bytes, Battle& battle, Dice& dice);

// Makes any battle consistent: counts within 0..100, rows above them empty, references that point
// past the tables set to 0.
void MakeConsistent(Battle& battle);

}  // namespace vesk
