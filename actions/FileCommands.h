#pragma once

namespace vesk {

struct CommandContext;

// The file commands of the Battle menu. Each reports its own failures to the game master.

// Before New battle and Open replace the battle, a battle that differs from its file is offered
// for saving as at Exit; one that would lose nothing is asked about as it always was.

// "New" of the Battle menu: after confirmation empties the editor and the whole battle, which
// then is a battle of no file. Returns whether it did.
bool ZapBattle(CommandContext& context);
// Replaces the battle by a file's, after asking when there is something to lose.
void OpenBattle(CommandContext& context);
// Adds a file's combatants and events to the battle; on an empty battle it is Open.
void AppendBattle(CommandContext& context);
// Writes the battle to its own file, LastFilename; a battle without a file of its own is saved
// as Save As does. Returns whether the battle is now in its file.
bool SaveCurrent(CommandContext& context);
// Asks for a file (proposing LastFilename), makes it the battle's own file and writes the battle
// to it. Returns false when the dialog was cancelled or the save failed.
bool SaveBattleAs(CommandContext& context);

// Exit: a battle that differs from what VESK last wrote to or read from its file (or that holds
// anything, without a file) is offered for saving first, with Yes, No and Cancel. Returns false
// when the program must stay open: Cancel, or a save that was cancelled or failed.
bool ConfirmExit(CommandContext& context);

}  // namespace vesk
