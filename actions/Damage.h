#pragma once

#include "actions/DamageForm.h"
#include "engine/LogText.h"

namespace vesk {

struct CommandContext;
struct Context;
class AttackForm;

// Adds an entry of damage to the records: the attacker's bonus (attacker 0 for none), then hits,
// bleeding, stuns, stun/no-parries, lost inits, must parry, temporary and standing bonus/penalty
// of the target. Returns the phrases for the log, joined by ", "; empty when nothing is to log.
LogLine ApplyDamage(Context& context, int target, int attacker, const DamageEntry& entry);

// The main window's Damage command: any combatant, at any time; logs an entry of its own and
// gives the attacker bonus to the acting combatant.
void DamageFromMainWindow(CommandContext& context);

// The attack dialog's Damage button: against its defender, the bonus to its chosen attacker;
// the phrases wait in the form's DamageNote for the attack's log entry.
void DamageFromAttack(CommandContext& context, AttackForm& form);

}  // namespace vesk
