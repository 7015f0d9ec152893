#pragma once

#include "engine/Dice.h"

#include <deque>
#include <initializer_list>
#include <stdexcept>

namespace vesk::test {

// Dice that roll a script; running out of rolls is a test failure, not a silent default.
class ScriptedDice final : public Dice {
public:
    ScriptedDice() = default;
    ScriptedDice(std::initializer_list<int> rolls) : rolls_(rolls) {}
    void Add(std::initializer_list<int> rolls) { rolls_.insert(rolls_.end(), rolls); }
    void Add(int roll) { rolls_.push_back(roll); }
    int Percentile() override {
        if (rolls_.empty()) throw std::logic_error("ScriptedDice: no roll left in the script");
        const int roll = rolls_.front();
        rolls_.pop_front();
        ++used_;
        return roll;
    }
    std::size_t Remaining() const { return rolls_.size(); }
    std::size_t Used() const { return used_; }

private:
    std::deque<int> rolls_;
    std::size_t used_ = 0;
};

}  // namespace vesk::test
