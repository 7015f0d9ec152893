#pragma once

#include <string>

namespace vesk {

struct Battle;

// The first row from 1 to CombatantCount whose Name equals name exactly; 0 if none.
int FindCombatant(const Battle& battle, const std::string& name);
void CopyCombatant(Battle& battle, int target, int source);
// Empties a row: texts "", AT 1, every other number 0.
void ClearCombatant(Battle& battle, int row);
// Removes a row, closing the gap and fixing up the ParryAt and LastDefender references.
void DeleteCombatant(Battle& battle, int row);
void CopyEvent(Battle& battle, int target, int source);
void DeleteEvent(Battle& battle, int row);
// The next candidate for a new name: a trailing number raised by 1, otherwise " 1" added.
std::string NextName(const std::string& name);
// A name no combatant holds yet, starting from wanted.
std::string UniqueName(const Battle& battle, const std::string& wanted);
// Empties the tables, the log and the editor and ends the battle; the caption goes back to "VESK".
// What is left is a battle of its own, with a fresh BattleNumber and no file yet.
void ResetBattle(Battle& battle);

}  // namespace vesk
