#pragma once

#include <optional>
#include <string>

namespace vesk {

struct CommandContext;
struct Context;

// How a maneuver total reads: a failure of one of three grades, an ordinary result that the
// movement table turns into a percentage, or a success that lets the mover act again at once.
enum class MoveOutcome {
    ExtraordinaryFailure,
    Fumble,
    Failure,
    Ordinary,
    CriticalSuccess,
    ExtraordinarySuccess
};
MoveOutcome ClassifyMove(double total);

// How much of an action an ordinary move takes.
enum class MoveShare { Short, Ordinary, BeyondReach };
// The share s is in percent of an action; at most 50 is a short move, above 100 beyond reach.
MoveShare ClassifyShare(long long share);

// The move dialog's four boxes, prepared from the acting combatant.
class MoveForm {
public:
    MoveForm(Context& context, int row);

    // The dialog's caption, "Move " and the mover's name.
    const std::string& Caption() const { return caption_; }

    // Pace "2" and distance "10"; the MV and MN boxes keep what they were prepared with.
    void Activate();

    std::string mv;
    std::string mn;
    std::string pace;
    std::string distance;
    // The system's decimal separator, accepted in the pace besides the point.
    std::string decimalSeparator = ".";

    // "Save Changes": the two combatant boxes go into the mover's record.
    void SaveChanges();

    // Why the move cannot be resolved with these boxes (naming the box to fix); std::nullopt
    // when it can.
    std::optional<std::string> Problem() const;
    // "Move": false, after telling the person what to fix, while there is a problem.
    bool Accept();

    // The box values; meaningful once Problem() is empty.
    double MvValue() const;
    double MnValue() const;
    double PaceValue() const;
    double DistanceValue() const;

private:
    Context& context_;
    int row_;
    std::string caption_;
};

// The move command: the dialog, the maneuver roll and every outcome with its log entry.
void Move(CommandContext& context);

}  // namespace vesk
