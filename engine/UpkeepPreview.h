#pragma once

#include <string>
#include <vector>

namespace vesk {

struct Battle;
struct Combatant;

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
    Range clotted;     // bleeding stopped, per round
    Range bleedAfter;  // the bleeding left for the next round
    bool heals = false;
    Range healed;
    Range hpAfter;
    Consciousness consciousness = Consciousness::Unchanged;
};

// Every combatant the upkeep touches, in row order; combatants it leaves alone are not listed.
std::vector<UpkeepForecast> PreviewUpkeep(const Battle& battle);

// The hits and the bleeding a combatant may have: every roll of the upkeep ends inside.
struct WoundRange {
    Range hp;
    Range bleed;

    bool operator==(const WoundRange&) const = default;
};

// What one upkeep may leave of the combatant's wounds, for every hits and bleeding in before (the
// combatant's clot, heal and full hit points apply).
WoundRange UpkeepRange(const Combatant& c, const WoundRange& before);

// "falls unconscious", "may come to", ...; empty for Unchanged.
const char* ConsciousnessWords(Consciousness consciousness);

// One line per forecast, in plain text: "Orc: bleeds 6 (Hp 14), clots 2 to 3 (bleeding 3 to 4),
// heals 1 to 2 (Hp 15 to 16)", or "Imp: bleeds 3 (Hp −1), heals 1 to 2 (Hp 0 to 1), may fall
// unconscious".
std::string DescribeForecast(const Battle& battle, const UpkeepForecast& forecast);
// The same line, appended to out.
void AppendForecast(std::string& out, const Battle& battle, const UpkeepForecast& forecast);

}  // namespace vesk
