/*
 * Carries one attack from dialog to log to clock. The form is marked so that its first activation
 * loads it, the dialog works on it, and a cancelled one returns before anything is logged or
 * scheduled. The log line must be built while the form still holds its texts, and it is appended
 * before the clock advances.
 */
#include "actions/Attack.h"

#include "actions/AttackForm.h"
#include "actions/Command.h"
#include "actions/Dialogs.h"
#include "engine/Battle.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/Schedule.h"
#include "engine/Screen.h"

namespace vesk {

void Attack(CommandContext& context) {
    const CommandStep step(context, "Attack", ActingCombatantRow(context.battle));
    Battle& battle = context.battle;
    const int acting = ActingCombatantRow(battle);
    if (acting == 0) return;

    AttackForm form(context);
    form.MarkForOpening();
    // The dialog writes parries, LastOB, LastDefender and perhaps damage, taken or not.
    const bool taken = context.dialogs.AttackDialog(form);
    if (!taken || form.Cancelled()) return;

    LogLine line = LogName(battle.combatant(acting).Name) + " attacked ";
    if (form.DefenderRow() >= 1) line += LogName(battle.combatant(form.DefenderRow()).Name);
    const std::string& parry = form.Text(AttackTerm::AttackerParry);
    // A ticked parry that reads as 0 adds no phrase to the log line.
    if (form.Ticked(AttackTerm::AttackerParry) && ReadInt16(parry) != 0) line += ", parried -" + parry;
    line += ", total roll " + form.TotalText() + " against AT" + form.ArmourText();
    AppendLog(context, line + form.DamageNote() + ".");

    Combatant& actor = battle.combatant(acting);
    // Take() wrote this text back as a plain number.
    actor.WS = ReadInt16(battle.State.WsText);
    ScheduleNextAction(context, acting, actor.WS, true);
    AdvanceClock(context);
}

}  // namespace vesk
