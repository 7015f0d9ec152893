/*
 * Each function writes RTF straight into the battle's log, either appending to it or replacing it
 * whole, which also raises the log's replacement count.
 */
#include "engine/Log.h"

#include "engine/Battle.h"
#include "engine/Context.h"
#include "engine/Numbers.h"

namespace vesk {

void AppendLog(Context& context, const LogLine& line) {
    CombatLog& log = context.battle.State.LogText;
    // Piece by piece into the log: an upkeep writes a line for every wounded combatant.
    log.Append("\\b ");
    // The number needs no escaping, and the line's own text was escaped when its LogLine was
    // built.
    log.Append(Decimal(context.battle.State.Phase));
    // \plain ends the bold but also resets font and size, so both are set again.
    log.Append("\\plain\\f2\\fs17 : ");
    log.Append(line.Rtf());
    log.Append("\\par ");
}

void AppendLogDetail(Context& context, const LogLine& line) {
    CombatLog& log = context.battle.State.LogText;
    log.Append("  ");
    log.Append(line.Rtf());
    log.Append("\\par ");
}

void StartBattleLog(Context& context) {
    context.battle.State.LogText.Replace(LogLine::Bold("Battle begun!").Paragraph());
}

void ClearLog(Context& context) {
    BattleState& state = context.battle.State;
    state.LogText.Replace(LogLine::Bold("Log cleared on phase " + Decimal(state.Phase) + ".").Paragraph());
}

}  // namespace vesk
