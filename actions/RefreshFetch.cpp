/*
 * Runs the clock again without touching the schedule itself, or selects the acting combatant's
 * row, leaving the selection alone when that row is 0.
 */
#include "actions/RefreshFetch.h"

#include "actions/Command.h"
#include "engine/Battle.h"
#include "engine/Clock.h"

namespace vesk {

void Refresh(Context& context) {
    const CommandStep step(context, "Refresh");
    AdvanceClock(context);
}

void Fetch(Context& context) {
    const CommandStep step(context);
    if (const int actor = ActingCombatantRow(context.battle)) SelectRow(context.battle, actor);
}

}  // namespace vesk
