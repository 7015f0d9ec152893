#pragma once

namespace vesk {

struct CommandContext;

// The Attack command of the acting combatant: the attack dialog, then the log entry, the WS and
// the rescheduling, as an ordinary action. Cancel leaves the clock and the log alone.
void Attack(CommandContext& context);

}  // namespace vesk
