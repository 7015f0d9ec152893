#include "actions/Movement.h"

#include "actions/EffectEditing.h"
#include "engine/Battle.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Dice.h"
#include "engine/Numbers.h"
#include "engine/Schedule.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "reports/Log.h"

#include <algorithm>
#include <cmath>

namespace vesk {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// A sign (optional) and at least one digit, nothing else.
bool IsWholeNumber(std::string_view text) {
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    return AllDigits(text);
}

// Digits with at most one decimal point, at least one digit in all.
bool IsDecimalNumber(std::string_view text) {
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) return AllDigits(text);
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = text.substr(point + 1);
    const bool wholeOk = whole.empty() || AllDigits(whole);
    const bool fractionOk = fraction.empty() || AllDigits(fraction);
    return wholeOk && fractionOk && (whole.size() + fraction.size() > 0);
}

bool InInt16Range(double value) {
    return value >= -32768.0 && value <= 32767.0;
}

// Floors a value that may be large into a whole number without undefined conversion.
long long FloorToWhole(double value) {
    return RoundHalfEven(std::floor(value));
}

// The pace with the system's decimal separator written as a point.
std::string WithPoint(std::string text, const std::string& separator) {
    if (separator.empty() || separator == ".") return text;
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, at + 1))
        text.replace(at, separator.size(), ".");
    return text;
}

void Reschedule(Context& context, int row, int cost) {
    ScheduleNextAction(context, row, cost, true);
    AdvanceClock(context);
}

}  // namespace

MoveOutcome ClassifyMove(double total) {
    if (total < -24) return MoveOutcome::ExtraordinaryFailure;
    if (total < 6) return MoveOutcome::Fumble;
    if (total < 16) return MoveOutcome::Failure;
    if (total <= 175) return MoveOutcome::Ordinary;
    if (total <= 250) return MoveOutcome::CriticalSuccess;
    return MoveOutcome::ExtraordinarySuccess;
}

MoveShare ClassifyShare(long long share) {
    if (share > 100) return MoveShare::BeyondReach;
    if (share < 51) return MoveShare::Short;
    return MoveShare::Ordinary;
}

MoveForm::MoveForm(Context& context, int row) : context_(context), row_(row) {
    const Combatant& c = context.battle.combatant(row);
    int movement = c.MV;
    if (c.StunNoParries >= 1)
        movement = static_cast<int>(std::floor(c.MV / 4.0));
    else if (c.Stuns >= 1)
        movement = static_cast<int>(std::floor(c.MV / 2.0));
    mv = Decimal(movement);

    // A combatant who is out has no hit-point penalty of its own to add to the maneuver.
    const int hitsPenalty = HitsPenalty(context.battle, row);
    const int modifier =
        (hitsPenalty == -100 ? 0 : hitsPenalty) + c.Penalty + ReadInt16(NthWord(c.MustParry, 1)) + c.MN;
    mn = Decimal(modifier);
    caption_ = "Move " + c.Name;
}

void MoveForm::Activate() {
    pace = "2";
    distance = "10";
}

void MoveForm::SaveChanges() {
    Combatant& c = context_.battle.combatant(row_);
    c.MV = ReadInt16(mv);
    c.MN = ReadInt16(mn);
    // The editor may be showing the mover; let it show what was just stored.
    context_.screen.ShowCombatant();
}

std::optional<std::string> MoveForm::Problem() const {
    if (!AllDigits(mv) || MvValue() < 1 || MvValue() > 32767)
        return "Type the movement rate in the MV box as a whole number from 1 to 32767.";
    if (!IsWholeNumber(mn) || !InInt16Range(MnValue()))
        return "Type the maneuver modifier in the MN box as a whole number from -32768 to 32767.";
    const std::string point = WithPoint(pace, decimalSeparator);
    if (!IsDecimalNumber(point) || !(PaceValue() > 0) || !std::isfinite(PaceValue()))
        return "Type the pace in the Pace box as a number above 0, such as 2 or 1.5.";
    if (!AllDigits(distance) || !std::isfinite(DistanceValue()))
        return "Type the distance in the Distance box as a whole number of feet.";
    return std::nullopt;
}

bool MoveForm::Accept() {
    if (const std::optional<std::string> problem = Problem()) {
        context_.screen.RuleBroken(*problem, kTitle);
        return false;
    }
    return true;
}

double MoveForm::MvValue() const {
    return static_cast<double>(RoundHalfEven(LeadingNumber(mv)));
}

double MoveForm::MnValue() const {
    return static_cast<double>(RoundHalfEven(LeadingNumber(mn)));
}

double MoveForm::PaceValue() const {
    const std::string point = WithPoint(pace, decimalSeparator);
    // Only a plain decimal: "1e3" or "0x2" is not a pace.
    if (!IsDecimalNumber(point)) return 0;
    return LeadingNumber(point);
}

double MoveForm::DistanceValue() const {
    return LeadingNumber(distance);
}

void Move(Context& context) {
    Battle& battle = context.battle;
    const int row = battle.State.Acting_Combatant;
    if (row < 1 || row > battle.CombatantCount) return;  // only a combatant moves

    MoveForm form(context, row);
    if (!context.screen.MoveDialog(form)) return;
    if (form.Problem()) return;  // the dialog refuses such boxes; never resolve with them

    const double pace = form.PaceValue();
    const double total = OpenEndedRoll(context.dice, "open") + form.MnValue() + 110 - 30 * pace;
    Combatant& mover = battle.combatant(row);
    const std::string name = EscapeLogText(mover.Name);

    switch (ClassifyMove(total)) {
        case MoveOutcome::ExtraordinaryFailure:
            AppendLog(context, name + " had an extraordinary failure trying to move.\\par ");
            context.screen.Notice("Extraordinary failure!", kTitle);
            Reschedule(context, row, 10);
            return;
        case MoveOutcome::Fumble:
            AppendLog(context, name + " had a fumble trying to move.\\par ");
            context.screen.Notice("Fumble!", kTitle);
            Reschedule(context, row, 5);
            return;
        case MoveOutcome::Failure:
            AppendLog(context, name + " failed to move.\\par ");
            context.screen.Notice(mover.Name + " failed to move.", kTitle);
            Reschedule(context, row, 0);
            return;
        case MoveOutcome::CriticalSuccess:
            // The mover stays the actor and may act again at once.
            AppendLog(context, name + " had a critical success moving.\\par ");
            context.screen.Notice("Critical success, " + mover.Name + " can act now.", kTitle);
            return;
        case MoveOutcome::ExtraordinarySuccess:
            AppendLog(context, name + " had an extraordinary success moving.\\par ");
            context.screen.Notice("Extraordinary success, " + mover.Name + " can act now.", kTitle);
            return;
        case MoveOutcome::Ordinary:
            break;
    }

    const int percent = MoveResultPercent(static_cast<int>(RoundHalfEven(total)));
    const double reach = form.MvValue() * pace * percent / 100.0;
    const long long share = FloorToWhole(100.0 * form.DistanceValue() / reach);

    switch (ClassifyShare(share)) {
        case MoveShare::BeyondReach: {
            const long long feet = FloorToWhole(reach);
            AppendLog(context,
                      name + " moved " + Decimal(feet) + "' (tried to move " + form.distance + "').\\par ");
            context.screen.Notice(mover.Name + " can only move " + Decimal(feet) + " this action.", kTitle);
            Reschedule(context, row, 0);
            return;
        }
        case MoveShare::Ordinary:
            AppendLog(context, name + " moved " + form.distance + "'.\\par ");
            Reschedule(context, row, 0);
            return;
        case MoveShare::Short:
            break;
    }

    // At most half an action: pushed back a few phases, with the share as a penalty for one round.
    const long long phases = 3 * share / 10;
    mover.NextAction = ClampToInt16(static_cast<long long>(mover.NextAction) + phases);
    AppendLog(context, name + " moved " + form.distance + "' (pushed back " + Decimal(phases) + " phase" +
                           (phases == 1 ? "" : "s") + ", will act at " + Decimal(-share) + " on phase " +
                           Decimal(mover.NextAction) + ").\\par ");
    const int remembered = context.screen.SelectedCombatant();
    context.screen.SelectCombatant(row - 1);
    EditorAddBonusPenalty(context, 1, static_cast<int>(-share));
    context.screen.SelectCombatant(remembered);
    AdvanceClock(context);
}

}  // namespace vesk
