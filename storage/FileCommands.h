#pragma once

namespace vesk {

struct Context;

// The file commands of the Battle menu. Each reports its own failures to the game master.

// Replaces the battle by a file's, after asking when there is something to lose.
void OpenBattle(Context& context);
// Adds a file's combatants and events to the battle; on an empty battle it is Open.
void AppendBattle(Context& context);
// Writes the battle to its own file, LastFilename.
void SaveCurrent(Context& context);
// Asks for a file, makes it the battle's own file and writes the battle to it.
void SaveBattleAs(Context& context);

}  // namespace vesk
