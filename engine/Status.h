#pragma once

#include "engine/Records.h"

#include <string>

namespace vesk {

struct Battle;

// Stunned: Stuns or StunNoParries above 0. A stunned combatant's action costs nothing, it cannot
// attack or save, and an attack on it gains the Stunned term.
inline bool IsStunned(const Combatant& c) {
    return c.Stuns > 0 || c.StunNoParries > 0;
}

// The few words that tell what the combatant in row can do: "out", "stunned/no-parry",
// "stunned", "must parry ...", "action is at ..." or "".
std::string CombatantStatus(const Battle& battle, int row);

}  // namespace vesk
