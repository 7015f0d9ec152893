#include "actions/Command.h"

#include "actions/CommandStates.h"
#include "engine/Battle.h"
#include "engine/Screen.h"

namespace vesk {

void ShowBattle(Context& context) {
    BattleState& state = context.battle.State;
    // The action stays gone until the clock chooses one, even when a combatant is added again.
    if (NoBattle(context.battle)) state.ActionText.clear();
    state.LoadingFields = true;
    context.screen.Refresh();
    state.LoadingFields = false;
}

}  // namespace vesk
