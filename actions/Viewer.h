#pragma once

namespace vesk {

struct CommandContext;

// "&Log of Combat": shows the log in the viewer and clears it when "Clear Log" was pressed.
void ShowLog(CommandContext& context);
// "&Damage Report": shows every hurt or hampered combatant in the viewer.
void ShowDamageReport(CommandContext& context);

}  // namespace vesk
