#pragma once

#include "actions/Dialogs.h"

namespace vesk {

struct Battle;
struct CommandContext;

// The heal frame's eight boxes ticked or unticked together, as "All" and "None" do; the two
// boxes outside the frame keep their state.
void SetHealFrame(MassHealChoice& choice, bool ticked);

// Resets the chosen fields of every combatant; nothing else changes.
void ApplyMassHeal(Battle& battle, const MassHealChoice& choice);

// Asks which kinds of harm to heal, logs the healing and applies it; false when cancelled.
// Beginning a battle starts with it.
bool HealAsChosen(CommandContext& context);
// The mass-heal command.
void MassHeal(CommandContext& context);

}  // namespace vesk
