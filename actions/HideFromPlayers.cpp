#include "actions/HideFromPlayers.h"

#include "actions/Command.h"
#include "engine/Battle.h"

namespace vesk {

void SetHiddenFromPlayers(Context& context, bool hidden) {
    const CommandStep step(context);
    const int row = SelectedRow(context.battle);
    if (row != 0) context.battle.combatant(row).HiddenFromPlayers = hidden;
}

}  // namespace vesk
