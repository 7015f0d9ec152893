#pragma once

namespace vesk {

struct Context;

// The upkeep phase of a round: every combatant bleeds, clots and heals, and those who cross 0 hit
// points fall unconscious or come to. Logged under an "Upkeep phase." entry.
void RunUpkeep(Context& context);

}  // namespace vesk
