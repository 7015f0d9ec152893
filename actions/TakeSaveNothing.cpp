#include "actions/TakeSaveNothing.h"

#include "engine/Battle.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Numbers.h"
#include "engine/Rows.h"
#include "engine/Schedule.h"
#include "engine/Screen.h"
#include "reports/Log.h"

#include <optional>
#include <string>

namespace vesk {

namespace {

void TakeEvent(Context& context, int row) {
    Battle& battle = context.battle;
    const std::string text = context.screen.ActionLabel();
    const bool hasStop = !text.empty() && text.back() == '.';
    AppendLog(context, EscapeLogText(text) + (hasStop ? "" : ".") + "\\par ");
    DeleteEvent(battle, row);
    battle.State.Acting_Combatant = 0;
    AdvanceClock(context);
}

}  // namespace

void Take(Context& context) {
    Battle& battle = context.battle;
    if (const int event = ActingEventRow(battle)) {
        TakeEvent(context, event);
        return;
    }
    const int row = ActingCombatantRow(battle);
    if (row == 0) {
        AdvanceClock(context);
        return;
    }
    Combatant& c = battle.combatant(row);
    const std::string name = EscapeLogText(c.Name);
    const std::int16_t cost = ReadInt16(context.screen.WsBox());
    if (c.Stuns != 0 || c.StunNoParries != 0) {
        AppendLog(context,
                  name + " took a stun" + (c.StunNoParries != 0 ? "/no-parry" : "") + " action.\\par ");
    } else {
        c.WS = cost;
        std::string text;
        if (battle.Prefs.PromptForLogActions) {
            const std::optional<std::string> typed =
                context.screen.InputBox("Action taken (e.g., 'opened the door'):", kTitle, "");
            if (typed) text = *typed;
        }
        AppendLog(context, name + " " + (text.empty() ? "took an action" : EscapeLogText(text)) + ".\\par ");
    }
    ScheduleNextAction(context, row, cost, true);
    AdvanceClock(context);
}

void SaveAction(Context& context) {
    Battle& battle = context.battle;
    const int row = ActingCombatantRow(battle);
    if (row == 0) return;
    Combatant& c = battle.combatant(row);
    AppendLog(context, EscapeLogText(c.Name) + " saved an action.\\par ");
    c.Saves = ClampToInt16(static_cast<long long>(c.Saves) + 1);
    ScheduleNextAction(context, row, 0, false);
    AdvanceClock(context);
}

void Nothing(Context& context) {
    Battle& battle = context.battle;
    const int row = ActingCombatantRow(battle);
    if (row == 0) return;
    const Combatant& c = battle.combatant(row);
    const std::string name = EscapeLogText(c.Name);
    if (c.StunNoParries <= 0 && c.Stuns <= 0) {
        AppendLog(context, name + " did nothing.\\par ");
        ScheduleNextAction(context, row, -10, false);
    } else {
        AppendLog(context, name + " did nothing on a stun" + (c.StunNoParries > 0 ? "/no-parry" : "") +
                               " action.\\par ");
        ScheduleNextAction(context, row, 0, true);
    }
    AdvanceClock(context);
}

}  // namespace vesk
