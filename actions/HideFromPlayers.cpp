/*
 * Sets the hidden mark of the selected combatant within a named step; no mark changes when no row
 * is selected.
 */
#include "actions/HideFromPlayers.h"

#include "actions/Command.h"
#include "engine/Battle.h"

namespace vesk {

void SetHiddenFromPlayers(Context& context, bool hidden) {
    const int row = SelectedRow(context.battle);
    const CommandStep step(context, hidden ? "Hide from Players" : "Show to Players", row);
    if (row != 0) context.battle.combatant(row).HiddenFromPlayers = hidden;
}

}  // namespace vesk
