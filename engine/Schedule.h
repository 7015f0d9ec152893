#pragma once

namespace vesk {

struct Context;

// Reschedules the combatant in row after an action of the given cost: uses one lost initiative,
// counts down one stun or effect round when countDown is set, and moves NextAction on from its
// old value by cost + Delay + an initiative roll. Ends by refreshing the editor.
void ScheduleNextAction(Context& context, int row, int cost, bool countDown);

}  // namespace vesk
