#include "actions/RefreshFetch.h"

#include "engine/Battle.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Screen.h"

namespace vesk {

void Refresh(Context& context) {
    AdvanceClock(context);
}

void Fetch(Context& context) {
    if (const int actor = ActingCombatantRow(context.battle)) context.screen.SelectCombatant(actor - 1);
}

}  // namespace vesk
