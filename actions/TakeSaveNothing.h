#pragma once

namespace vesk {

struct Context;

// Take: acknowledges the current action. A due event is logged and removed, an acting combatant
// acts (on a stun, or at the cost in the WS box), the upkeep phase or the opening action just
// moves the clock on.
void Take(Context& context);
// The acting combatant holds its action for later and gains one save.
void SaveAction(Context& context);
// The acting combatant lets its action pass.
void Nothing(Context& context);

}  // namespace vesk
