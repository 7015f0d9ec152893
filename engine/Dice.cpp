/*
 * Turns 64-bit draws into percentile rolls and builds the open-ended and initiative rolls on them,
 * both clamped to 16 bits. The movement and hit point tables roll nothing.
 */
#include "engine/Dice.h"

#include "engine/Battle.h"
#include "engine/Numbers.h"

#include <chrono>
#include <cmath>

namespace vesk {

RandomDice::RandomDice() {
    std::random_device device;
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The clock's halves vary the seed even where random_device repeats its sequence.
    std::seed_seq seed{static_cast<std::uint32_t>(device()), static_cast<std::uint32_t>(device()),
                       static_cast<std::uint32_t>(now), static_cast<std::uint32_t>(now >> 32)};
    generator_.seed(seed);
}

RandomDice::RandomDice(std::uint64_t seed) : generator_(seed) {}

int RandomDice::Percentile() {
    // floor(draw * 100 / 2^64) of a 64-bit draw, worked out in two halves: as uniform as the
    // draw to within 2^-57, without the division of a uniform distribution.
    const std::uint64_t draw = generator_();
    // Each product stays below 2^39, so nothing overflows. A draw of 2^63 gives 50 after the
    // shifts, hence a roll of 51.
    const std::uint64_t high = (draw >> 32) * 100U;
    const std::uint64_t low = (draw & 0xFFFFFFFFU) * 100U;
    return static_cast<int>((high + (low >> 32)) >> 32) + 1;
}

std::int16_t OpenEndedRoll(Dice& dice, std::string_view mode) {
    long long result = dice.Percentile();
    // Rolls of 3, 97 and 40 give 3 - 97 - 40 = -134: the 97 calls for another roll, the 40 ends
    // it.
    if (mode != "high" && result < 6) {
        int roll = 0;
        do {
            roll = dice.Percentile();
            result -= roll;
        } while (roll >= 96);
    } else if (mode != "low" && result > 95) {
        int roll = 0;
        do {
            roll = dice.Percentile();
            result += roll;
        } while (roll >= 96);
    }
    return ClampToInt16(result);
}

std::int16_t InitiativeRoll(Dice& dice) {
    const int roll = OpenEndedRoll(dice, "open");
    // Floor keeps the steps even below zero: -134 gives -14 + 1 = -13, where integer division
    // would give -12.
    return ClampToInt16(static_cast<long long>(std::floor((roll - 1) / 10.0)) + 1);
}

int MoveResultPercent(int roll) {
    struct Band {
        int upTo;
        int percent;
    };
    static constexpr Band kBands[] = {{25, 10}, {40, 20}, {55, 30},  {65, 40},  {75, 50},   {80, 60},
                                      {85, 70}, {90, 80}, {100, 90}, {110, 95}, {130, 100}, {160, 110}};
    for (const Band& band : kBands)
        if (roll <= band.upTo) return band.percent;
    return 120;
}

int HitsPenalty(const Battle& battle, int row) {
    const Combatant& c = battle.combatant(row);
    const double current = c.CurHp;
    const double full = c.OptHp;
    // Doubles keep the fractions of the limits: with 50 full hits a quarter is 12.5, so 12 gives
    // -30 and 13 gives -20.
    if (current < 0) return -100;
    if (current <= full / 4) return -30;
    if (current <= full / 2) return -20;
    if (current <= 3 * full / 4) return -10;
    return 0;
}

}  // namespace vesk
