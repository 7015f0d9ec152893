#pragma once

namespace vesk {

struct Context;

// Moves the battle on to whatever comes next: the earliest combatant, a due event or the upkeep
// phase. Sets Phase and Acting_Combatant and the battle bar's action and WS texts (and, with
// AutoFetch, selects the acting combatant), autosaves when due and runs the upkeep at a new
// multiple of 50.
void AdvanceClock(Context& context);

}  // namespace vesk
