#pragma once

#include <cstdint>
#include <random>
#include <string_view>

namespace vesk {

struct Battle;

// The one source of chance. Every roll of the program is a percentile roll from here.
class Dice {
public:
    virtual ~Dice() = default;
    // A whole number from 1 to 100, each equally likely.
    virtual int Percentile() = 0;
};

// The real generator, seeded differently on every run.
class RandomDice final : public Dice {
public:
    RandomDice();
    explicit RandomDice(std::uint64_t seed);
    int Percentile() override;

private:
    std::mt19937_64 generator_;
};

// Open-ended percentile roll. "high" is open only at the top, "low" only at the bottom, any
// other mode at both ends.
std::int16_t OpenEndedRoll(Dice& dice, std::string_view mode);

// floor((open roll - 1) / 10) + 1: 1 to 10 for a plain roll.
std::int16_t InitiativeRoll(Dice& dice);

// Percent of the movement allowed for a maneuver total.
int MoveResultPercent(int roll);

// 0, -10, -20, -30 or -100 from the combatant's hit points.
int HitsPenalty(const Battle& battle, int row);

}  // namespace vesk
