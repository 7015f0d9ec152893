#pragma once

#include "engine/LogText.h"

#include <string>

namespace vesk {

struct Battle;
struct Combatant;

// The parts of one combatant's damage, in the report's order, joined by ", "; "" when the
// combatant is neither hurt nor hampered.
LogLine DamageParts(const Combatant& combatant);

// One paragraph per hurt or hampered combatant, in table order: the bold name, a colon and its
// parts. "" when no one is damaged.
std::string DamageReport(const Battle& battle);

}  // namespace vesk
