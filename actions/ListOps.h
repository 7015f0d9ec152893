#pragma once

namespace vesk {

struct Context;

// New: a combatant named "Unnamed Combatant" (made unique) with Delay 30, MV 100 and no armour
// type, appended and selected, with the focus in its name. Returns false (adding nothing) when
// the table is full.
bool NewCombatant(Context& context);
// Clone: a copy of the selected combatant under a new unique name, appended and selected.
// Returns false when nothing is selected or the table is full.
bool CloneCombatant(Context& context);
// Delete: after the game master confirms, logs the deletion and removes the selected row,
// selecting the entry that takes its place (or the new last one). Returns whether a row went.
bool DeleteSelectedCombatant(Context& context);
// Choosing list position `position` (row - 1) in the combatant list puts that combatant into
// the editor; a position with no combatant empties the editor.
void SelectCombatant(Context& context, int position);

}  // namespace vesk
