#pragma once

namespace vesk {

struct Context;

// Give the combatant selected in the list a new Must Parry or Bonus/Penalty entry (merging an
// equal amount), refill the editor and refresh the combatant commands. Nothing happens when no
// combatant is selected.
void EditorAddMustParry(Context& context, int rounds, int amount);
void EditorAddBonusPenalty(Context& context, int rounds, int amount);

}  // namespace vesk
