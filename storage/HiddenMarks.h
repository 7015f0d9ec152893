#pragma once

#include <string>
#include <string_view>

namespace vesk {

struct Battle;

// Which combatants are hidden from the players is kept beside the battle file, not in it, so that
// the battle file stays as every other program reads it. Losing the side file loses only the marks.

// "<battle file>.players".
std::string HiddenMarksPath(const std::string& battlePath);

// A first line naming the kind of file, then the name of every hidden combatant, one per line.
// Empty when nobody is hidden.
std::string HiddenMarksText(const Battle& battle);

// Hides every combatant whose name the text lists; clears the marks of the others. Text that is
// not such a file, or names no combatant holds, hide nobody.
void ApplyHiddenMarks(Battle& battle, std::string_view text);

// Beside a battle just written to battlePath: writes the marks, or removes the side file when
// nobody is hidden. Failures are not reported: the battle itself is safe in its file.
void SaveHiddenMarks(const Battle& battle, const std::string& battlePath);
// Beside a battle just read from battlePath: takes the marks, or clears them when there are none.
void LoadHiddenMarks(Battle& battle, const std::string& battlePath);
// Beside a battle file whose combatants were just appended from fileBytes as rows firstRow and on:
// marks those rows as that file's side file marks its combatants (Append may have renamed them).
// The rows before firstRow keep their marks.
void LoadAppendedHiddenMarks(Battle& battle, int firstRow, std::string_view fileBytes, const std::string& battlePath);

}  // namespace vesk
