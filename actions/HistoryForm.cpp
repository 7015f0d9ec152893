/*
 * Turns the history into display lines once, at construction, and remembers which line was chosen.
 */
#include "actions/HistoryForm.h"

#include "engine/History.h"
#include "engine/Numbers.h"

namespace vesk {

HistoryForm::HistoryForm(const History& history) : current_(static_cast<int>(history.Point())) {
    lines_.reserve(history.size() + 1);
    lines_.push_back({"", "Start", ""});
    for (std::size_t i = 0; i < history.size(); ++i) {
        StepHeader step = history.Describe(i);
        lines_.push_back({step.phase < 0 ? std::string() : Decimal(step.phase), std::move(step.what),
                          std::move(step.about)});
    }
}

void HistoryForm::Choose(int line) {
    if (line >= 0 && line < static_cast<int>(lines_.size())) chosen_ = line;
}

}  // namespace vesk
