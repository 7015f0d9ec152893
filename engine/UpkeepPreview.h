#pragma once

#include <string>
#include <vector>

namespace vesk {

struct Battle;

// The lowest and highest value the upkeep's random rounding can give.
struct Range {
    int low = 0;
    int high = 0;

    bool Contains(int value) const { return low <= value && value <= high; }
    bool operator==(const Range&) const = default;
};

enum class Consciousness { Unchanged, FallsUnconscious, MayFallUnconscious, ComesTo, MayComeTo };

// What the coming upkeep will do to one combatant.
struct UpkeepForecast {
    int row = 0;
    int bled = 0;  // hits lost to bleeding; 0 when it does not bleed
    int hpAfterBleeding = 0;
    bool clots = false;
    Range clotted;      // bleeding stopped, per round
    Range bleedAfter;   // the bleeding left for the next round
    bool heals = false;
    Range healed;
    Range hpAfter;
    Consciousness consciousness = Consciousness::Unchanged;
};

// Every combatant the upkeep touches, in row order; combatants it leaves alone are not listed.
std::vector<UpkeepForecast> PreviewUpkeep(const Battle& battle);

// One line per forecast, in plain text: "Orc: bleeds 6 (Hp 14), clots 2–3 (bleeding 3–4), heals
// 1–2 (Hp 15–16), falls unconscious".
std::string DescribeForecast(const Battle& battle, const UpkeepForecast& forecast);
// The same line, appended to out.
void AppendForecast(std::string& out, const Battle& battle, const UpkeepForecast& forecast);

}  // namespace vesk
