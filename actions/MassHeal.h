#pragma once

#include "engine/Screen.h"

namespace vesk {

struct Battle;
struct Context;

// The heal frame's eight boxes ticked or unticked together, as "All" and "None" do; the two
// boxes outside the frame keep their state.
void SetHealFrame(MassHealChoice& choice, bool ticked);

// Resets the chosen fields of every combatant; nothing else changes.
void ApplyMassHeal(Battle& battle, const MassHealChoice& choice);

// The mass-heal command: asks which kinds of harm to heal, logs the healing and applies it.
void MassHeal(Context& context);

}  // namespace vesk
