#pragma once

#include <string>

namespace vesk {

struct Battle;

// The few words that tell what the combatant in row can do: "out", "stunned/no-parry",
// "stunned", "must parry ...", "action is at ..." or "".
std::string CombatantStatus(const Battle& battle, int row);

}  // namespace vesk
