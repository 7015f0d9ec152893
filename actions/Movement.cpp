#include "actions/Movement.h"

#include "actions/Command.h"
#include "actions/Dialogs.h"
#include "engine/Battle.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Dice.h"
#include "engine/EffectList.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/Schedule.h"
#include "engine/Screen.h"
#include "engine/Text.h"

#include <algorithm>
#include <cmath>

namespace vesk {

namespace {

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

// A typed pace held exactly as units / scale, so that 1.1 is eleven tenths and not the nearest
// binary fraction: a share or a total that lands on a boundary must read as that boundary.
struct ExactPace {
    long long units = 0;
    long long scale = 1;
};

std::optional<ExactPace> ReadExactPace(const std::string& point) {
    if (!IsDecimalNumber(point)) return std::nullopt;
    const std::size_t dot = point.find('.');
    std::string fraction = dot == std::string::npos ? "" : point.substr(dot + 1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    std::string digits = point.substr(0, dot) + fraction;
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    // Longer paces are read as plain floating point; they never meet a boundary exactly anyway.
    if (fraction.size() > 9 || digits.size() > 15) return std::nullopt;
    ExactPace pace;
    for (char digit : digits) pace.units = pace.units * 10 + (digit - '0');
    for (std::size_t i = 0; i < fraction.size(); ++i) pace.scale *= 10;
    return pace;
}

// The distance as a whole number when it is short enough to be used exactly.
std::optional<long long> ReadExactDistance(const std::string& text) {
    const std::string digits = text.substr(std::min(text.find_first_not_of('0'), text.size()));
    if (!AllDigits(text) || digits.size() > 15) return std::nullopt;
    long long value = 0;
    for (char digit : digits) value = value * 10 + (digit - '0');
    return value;
}

// The share of an action, floor(100 x distance / reach), and the whole feet of the reach, with
// reach = MV x pace x percent / 100.
struct MoveReach {
    long long share = 0;
    long long feet = 0;
};

MoveReach WorkOutReach(const MoveForm& form, const std::optional<ExactPace>& pace, int percent) {
    const auto mv = static_cast<long long>(form.MvValue());
    const std::optional<long long> distance = ReadExactDistance(form.distance);
    long long divisor = 0;   // MV x units x percent: 100 x scale times the reach
    long long dividend = 0;  // 10000 x distance x scale
    if (pace && distance && !__builtin_mul_overflow(mv * percent, pace->units, &divisor) &&
        !__builtin_mul_overflow(*distance, 10000 * pace->scale, &dividend) && divisor > 0)
        return {dividend / divisor, divisor / (100 * pace->scale)};
    const double reach = form.MvValue() * form.PaceValue() * percent / 100.0;
    return {FloorToWhole(100.0 * form.DistanceValue() / reach), FloorToWhole(reach)};
}

void Reschedule(CommandContext& context, int row, int cost) {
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
    // The editor may be showing the mover, behind the open dialog: it shows what was just stored.
    ShowBattle(context_);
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

void Move(CommandContext& context) {
    const CommandStep step(context, "Move", ActingCombatantRow(context.battle));
    Battle& battle = context.battle;
    const int row = ActingCombatantRow(battle);
    if (row == 0) return;  // only a combatant moves

    MoveForm form(context, row);
    if (!context.dialogs.MoveDialog(form)) return;
    if (form.Problem()) return;  // the dialog refuses such boxes; never resolve with them

    const std::optional<ExactPace> pace = ReadExactPace(WithPoint(form.pace, form.decimalSeparator));
    const long long base = OpenEndedRoll(context.dice, "open") + static_cast<long long>(form.MnValue()) + 110;
    // Worked out in the pace's own decimal units; the quotient is then exact at every boundary.
    const double total =
        pace ? static_cast<double>(base * pace->scale - 30 * pace->units) / static_cast<double>(pace->scale)
             : static_cast<double>(base) - 30 * form.PaceValue();
    Combatant& mover = battle.combatant(row);
    const std::string name = LogName(mover.Name);

    switch (ClassifyMove(total)) {
        case MoveOutcome::ExtraordinaryFailure:
            AppendLog(context, name + " had an extraordinary failure trying to move.");
            context.screen.Notice("Extraordinary failure!", kTitle);
            Reschedule(context, row, 10);
            return;
        case MoveOutcome::Fumble:
            AppendLog(context, name + " had a fumble trying to move.");
            context.screen.Notice("Fumble!", kTitle);
            Reschedule(context, row, 5);
            return;
        case MoveOutcome::Failure:
            AppendLog(context, name + " failed to move.");
            context.screen.Notice(mover.Name + " failed to move.", kTitle);
            Reschedule(context, row, 0);
            return;
        case MoveOutcome::CriticalSuccess:
            // The mover stays the actor and may act again at once.
            AppendLog(context, name + " had a critical success moving.");
            context.screen.Notice("Critical success, " + mover.Name + " can act now.", kTitle);
            return;
        case MoveOutcome::ExtraordinarySuccess:
            AppendLog(context, name + " had an extraordinary success moving.");
            context.screen.Notice("Extraordinary success, " + mover.Name + " can act now.", kTitle);
            return;
        case MoveOutcome::Ordinary:
            break;
    }

    const int percent = MoveResultPercent(static_cast<int>(RoundHalfEven(total)));
    const auto [share, feet] = WorkOutReach(form, pace, percent);

    switch (ClassifyShare(share)) {
        case MoveShare::BeyondReach: {
            AppendLog(context,
                      name + " moved " + Decimal(feet) + "' (tried to move " + form.distance + "').");
            context.screen.Notice(mover.Name + " can only move " + Decimal(feet) + " this action.", kTitle);
            Reschedule(context, row, 0);
            return;
        }
        case MoveShare::Ordinary:
            AppendLog(context, name + " moved " + form.distance + "'.");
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
                           Decimal(mover.NextAction) + ").");
    AddBonusPenalty(battle, row, 1, -share);
    AdvanceClock(context);
}

}  // namespace vesk
