#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vesk {

struct Battle;

// Which combatants are hidden from the players, and each player's own link to the players' page,
// are kept beside the battle file, not in it, so that the battle file stays as every other program
// reads it. Losing the side file loses only the marks and the links.

// "<battle file>.players".
std::string HiddenMarksPath(const std::string& battlePath);

// A first line naming the kind of file, then the name of every hidden combatant that fits on one line
// (as earlier versions read the file), then the hidden rows with their names and the roster they
// belong to, then each combatant's link with its row and name. Empty when nobody is hidden and
// nobody has a link.
std::string HiddenMarksText(const Battle& battle);

// Hides the combatants the text marks and clears the marks of the others. The rows are taken as
// marked while the battle holds the roster they were written for; otherwise (the battle file was
// changed by hand), and for a file of an earlier version, everybody of a hidden name is hidden. Text
// that is not such a file hides nobody. The links go to their rows the same way, or to the one
// combatant of their name; a token that is malformed, given already or of a shared name links nobody.
void ApplyHiddenMarks(Battle& battle, std::string_view text);

// Beside a battle just written to battlePath (beside the file behind it, when it is a link): writes
// the marks and links, or removes the side file when there are none (only a file that begins as a
// side file). Returns false with reason, naming the file, when the marks could not be kept; the battle is
// safe in its file either way.
bool SaveHiddenMarks(const Battle& battle, const std::string& battlePath, std::string& reason);
// Beside a battle just read from battlePath (or the file behind it): takes the marks, or clears them
// when there are none. A side file that stands there but cannot be read whole hides everybody, for
// nobody knows its marks: then returns false with reason, naming the file.
bool LoadHiddenMarks(Battle& battle, const std::string& battlePath, std::string& reason);
// Beside a battle file whose combatants were just appended as rows firstRow and on, fileRoster
// naming them as the file holds them (Append may have renamed them, and dropped those past 100):
// marks and links those rows as that file's side file does its combatants (a link the battle holds
// already is not given twice), or hides them all, returning false with reason, when it cannot be
// read. The rows before firstRow keep theirs.
bool LoadAppendedHiddenMarks(Battle& battle, int firstRow, const std::vector<std::string>& fileRoster,
                             const std::string& battlePath, std::string& reason);

}  // namespace vesk
