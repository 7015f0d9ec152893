#pragma once

namespace vesk {

struct Context;

// Moves the battle on to whatever comes next: the earliest combatant, a due event or the upkeep
// phase. Sets Phase and Acting_Combatant, autosaves when due, shows the new action in the battle
// bar, runs the upkeep at a new multiple of 50 and refreshes the command states.
void AdvanceClock(Context& context);

// Shows the battle bar as the battle now is: the acting combatant's status and the commands it
// allows. For whatever changed the records without moving the clock.
void RefreshBattleBar(Context& context);

}  // namespace vesk
