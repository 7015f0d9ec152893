#pragma once

namespace vesk {

struct Context;

// "&Log of Combat": shows the log in the viewer and clears it when "Clear Log" was pressed.
void ShowLog(Context& context);
// "&Damage Report": shows every hurt or hampered combatant in the viewer.
void ShowDamageReport(Context& context);

}  // namespace vesk
