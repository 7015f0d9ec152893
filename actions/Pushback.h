#pragma once

namespace vesk {

struct Context;

// Moves the acting combatant's next action by a typed number of phases (later, or earlier when
// negative) without rolling initiative or counting anything down.
void Pushback(Context& context);

}  // namespace vesk
