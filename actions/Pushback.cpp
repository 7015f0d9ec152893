#include "actions/Pushback.h"

#include "actions/Command.h"
#include "engine/Battle.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/Screen.h"

namespace vesk {

void Pushback(Context& context) {
    const CommandStep step(context, "Pushback", ActingCombatantRow(context.battle));
    Battle& battle = context.battle;
    const int row = ActingCombatantRow(battle);
    if (row == 0) return;  // only a combatant can be pushed back

    const std::optional<std::string> answer = context.screen.InputBox("Pushback", kTitle, "5");
    if (!answer || answer->empty()) return;
    // Stored like every typed number, so that the log and the record agree.
    const std::int16_t phases = ReadInt16(*answer);

    Combatant& actor = battle.combatant(row);
    AppendLog(context, LogName(actor.Name) + " pushed back " + Decimal(phases) + " phase" +
                           (phases == 1 ? "" : "s") + ".");
    actor.NextAction = ClampToInt16(static_cast<long long>(actor.NextAction) + phases);
    AdvanceClock(context);
}

}  // namespace vesk
