/*
 * Resolves the current action in one of three ways. Each command finds the acting row, writes its
 * log line, reschedules the combatant and lastly calls AdvanceClock, so that the clock chooses
 * from the updated schedule. Take also handles events and moments when nobody acts, while the
 * other two return without effect when no combatant is acting.
 */
#include "actions/TakeSaveNothing.h"

#include "actions/Command.h"
#include "engine/Battle.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/Rows.h"
#include "engine/Schedule.h"
#include "engine/Screen.h"
#include "engine/Status.h"

#include <optional>
#include <string>

namespace vesk {

namespace {

// Take counts any stun value but 0 as a stun, the negative ones the damage dialog can leave as
// well; everywhere else only a value above 0 stuns (IsStunned).
bool TakesAStun(const Combatant& c) {
    // With Stuns at -1 and StunNoParries at 0, Take follows the stun branch, while Nothing logs an
    // ordinary pass.
    return c.Stuns != 0 || c.StunNoParries != 0;
}

void TakeEvent(Context& context, int row) {
    Battle& battle = context.battle;
    const std::string text = battle.State.ActionText;
    // Avoids a doubled full stop: "Rain starts" gains one in the log, "Rain starts." stays as it
    // is.
    const bool hasStop = !text.empty() && text.back() == '.';
    AppendLog(context, text + (hasStop ? "" : "."));
    DeleteEvent(battle, row);
    // The deleted event was the current action, so nobody is left acting before the clock chooses
    // again.
    SetNobodyActing(battle);
    AdvanceClock(context);
}

}  // namespace

void Take(Context& context) {
    CommandStep step(context, "Take", ActingCombatantRow(context.battle));
    Battle& battle = context.battle;
    // Events are tried first; a row of 0 means the current action is not an event.
    if (const int event = ActingEventRow(battle)) {
        step.About(battle.State.ActionText);
        TakeEvent(context, event);
        return;
    }
    const int row = ActingCombatantRow(battle);
    if (row == 0) {
        AdvanceClock(context);
        return;
    }
    Combatant& c = battle.combatant(row);
    const std::string name = LogName(c.Name);
    // Read for both branches: a stunned combatant is also scheduled with this cost, but only an
    // unstunned one has it stored in WS.
    const std::int16_t cost = ReadInt16(battle.State.WsText);
    if (TakesAStun(c)) {
        AppendLog(context, name + " took a stun" + (c.StunNoParries != 0 ? "/no-parry" : "") + " action.");
    } else {
        c.WS = cost;
        std::string text;
        if (battle.Prefs.PromptForLogActions) {
            const std::optional<std::string> typed =
                context.screen.InputBox("Action taken (e.g., 'opened the door'):", kTitle, "");
            // Cancelling the prompt does not cancel the action: text stays empty and the log says
            // "took an action".
            if (typed) text = *typed;
        }
        AppendLog(context, name + " " + (text.empty() ? "took an action" : text) + ".");
    }
    ScheduleNextAction(context, row, cost, true);
    AdvanceClock(context);
}

void SaveAction(Context& context) {
    // "Save Action": a plain "Save" would read as taking back a file saved.
    const CommandStep step(context, "Save Action", ActingCombatantRow(context.battle));
    Battle& battle = context.battle;
    const int row = ActingCombatantRow(battle);
    if (row == 0) return;
    Combatant& c = battle.combatant(row);
    AppendLog(context, LogName(c.Name) + " saved an action.");
    // The sum is clamped, so a count already at 32767 stays there instead of wrapping to a
    // negative number.
    c.Saves = ClampToInt16(static_cast<long long>(c.Saves) + 1);
    ScheduleNextAction(context, row, 0, false);
    AdvanceClock(context);
}

void Nothing(Context& context) {
    const CommandStep step(context, "Nothing", ActingCombatantRow(context.battle));
    Battle& battle = context.battle;
    const int row = ActingCombatantRow(battle);
    if (row == 0) return;
    const Combatant& c = battle.combatant(row);
    const std::string name = LogName(c.Name);
    if (!IsStunned(c)) {
        AppendLog(context, name + " did nothing.");
        // Passing unstunned schedules with a cost of -10, passing on a stun with 0; the WS box is
        // not consulted in either case.
        ScheduleNextAction(context, row, -10, false);
    } else {
        AppendLog(context,
                  name + " did nothing on a stun" + (c.StunNoParries > 0 ? "/no-parry" : "") + " action.");
        ScheduleNextAction(context, row, 0, true);
    }
    AdvanceClock(context);
}

}  // namespace vesk
