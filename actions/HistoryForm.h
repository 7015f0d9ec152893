#pragma once

#include <string>
#include <vector>

namespace vesk {

class History;

// One line of the history window, of one form for every step: the phase it began in ("" without a
// battle), what was done and about whom ("" when about nobody).
struct HistoryLine {
    std::string phase;
    std::string what;
    std::string about;

    bool operator==(const HistoryLine&) const = default;
};

// The history window's state: the points of the battle to go to, the start first and then the
// point after each step, and the point the game master chose.
class HistoryForm {
public:
    explicit HistoryForm(const History& history);

    const std::vector<HistoryLine>& Lines() const { return lines_; }
    // The line of the point the battle stands at.
    int Current() const { return current_; }
    // Chooses the point of a line; a line that is none chooses nothing.
    void Choose(int line);
    // The chosen line; -1 until one is chosen.
    int Chosen() const { return chosen_; }

private:
    std::vector<HistoryLine> lines_;
    int current_ = 0;
    int chosen_ = -1;
};

}  // namespace vesk
