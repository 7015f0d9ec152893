/*
 * Lets a listed combatant spend one save to act at a typed phase. The form holds table rows, not
 * copies, so the texts it shows are read from the battle when asked for. Problem decides whether
 * the input is usable, and both Accept and Interrupt rely on it. Interrupt changes the combatant
 * and writes the log line before the clock advances.
 */
#include "actions/Interrupt.h"

#include "actions/Command.h"
#include "actions/Dialogs.h"
#include "engine/Battle.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/Screen.h"

#include <algorithm>

namespace vesk {

InterruptForm::InterruptForm(Context& context, std::string phaseText)
    : context_(context), phaseText_(std::move(phaseText)) {}

// Must run before the list is used: the constructor leaves it empty with nothing selected, and
// Problem then refuses.
void InterruptForm::Activate() {
    rows_.clear();
    for (int row = 1; row <= context_.battle.CombatantCount; ++row)
        if (context_.battle.combatant(row).Saves > 0) rows_.push_back(row);
    selected_ = rows_.empty() ? -1 : 0;
}

std::vector<std::string> InterruptForm::Names() const {
    std::vector<std::string> names;
    for (int row : rows_) names.push_back(context_.battle.combatant(row).Name);
    return names;
}

void InterruptForm::Select(int position) {
    if (position >= 0 && position < static_cast<int>(rows_.size())) selected_ = position;
}

int InterruptForm::SelectedRow() const {
    return selected_ < 0 ? 0 : rows_[static_cast<std::size_t>(selected_)];
}

std::string InterruptForm::NameText() const {
    return selected_ < 0 ? "" : context_.battle.combatant(SelectedRow()).Name;
}

std::string InterruptForm::SavesText() const {
    return selected_ < 0 ? "" : Decimal(context_.battle.combatant(SelectedRow()).Saves);
}

std::string InterruptForm::NextActionText() const {
    return selected_ < 0 ? "" : Decimal(context_.battle.combatant(SelectedRow()).NextAction);
}

std::optional<std::string> InterruptForm::Problem() const {
    if (SelectedRow() == 0) return "Select the combatant who interrupts.";
    if (!AllDigits(phaseText_))
        return "Type the phase on which to interrupt, as a whole number from 0 to 32767.";
    // Compared as text past its leading zeros, so that no length of digits can overflow.
    const std::string digits =
        phaseText_.substr(std::min(phaseText_.find_first_not_of('0'), phaseText_.size()));
    // At equal length, text order is number order: "32768" is refused, "00032767" loses its zeros
    // and passes, and "000" becomes empty text and passes as 0.
    if (digits.size() > 5 || (digits.size() == 5 && digits > "32767"))
        return "The phase to interrupt on can be at most 32767.";
    return std::nullopt;
}

bool InterruptForm::Accept() {
    if (const std::optional<std::string> problem = Problem()) {
        context_.screen.RuleBroken(*problem, kTitle);
        return false;
    }
    return true;
}

void Interrupt(CommandContext& context) {
    CommandStep step(context, "Interrupt");
    Battle& battle = context.battle;
    InterruptForm form(context, Decimal(battle.State.Phase));
    if (!context.dialogs.InterruptDialog(form)) return;
    const int row = form.SelectedRow();
    if (row == 0 || form.Problem()) return;  // the dialog refuses both; never act on them
    // The row is known only after the dialog, so the step gets its combatant here.
    step.About(row);

    battle.State.Interrupter = ClampToInt16(static_cast<long long>(row));
    Combatant& interrupter = battle.combatant(row);
    // Rows come only from Activate, which lists those with Saves above 0, so there is one to take
    // off.
    interrupter.Saves = ClampToInt16(static_cast<long long>(interrupter.Saves) - 1);
    interrupter.NextAction = ReadInt16(form.PhaseText());

    // Read before AdvanceClock picks the current action again, so the line names who was cut off;
    // row 0 means nobody was acting.
    if (const int actor = ActingCombatantRow(battle))
        AppendLog(context, LogName(battle.combatant(actor).Name) + " was interrupted by " +
                               LogName(interrupter.Name) + " acting on phase " + form.PhaseText() + ".");
    else
        AppendLog(context,
                  LogName(interrupter.Name) + " interrupted, acting on phase " + form.PhaseText() + ".");
    AdvanceClock(context);
}

}  // namespace vesk
