#include "engine/UpkeepPreview.h"

#include "engine/Battle.h"
#include "engine/Numbers.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vesk {

namespace {

// A sum brought into the range of the record fields, as the upkeep brings it.
int Clamped(long long value) {
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<std::int16_t>::min(),
                                                  std::numeric_limits<std::int16_t>::max()));
}

// PercentOfRolled at the highest roll and at the lowest: the rounding adds a hit on a low roll and
// never on the highest, so these are the two ends of the result. Worked out here at once, since
// the timeline asks for them at every upkeep it passes.
Range PercentRange(int percent, int amount) {
    const long long hundredths = static_cast<long long>(percent) * amount;
    const long long whole = hundredths >= 0 ? hundredths / 100 : -((-hundredths + 99) / 100);
    const long long rounded = whole + (hundredths - 100 * whole > 0 ? 1 : 0);
    return {static_cast<int>(std::min<long long>(whole, amount)),
            static_cast<int>(std::min<long long>(rounded, amount))};
}

Range Shifted(int base, Range by) {
    return {Clamped(static_cast<long long>(base) + by.low), Clamped(static_cast<long long>(base) + by.high)};
}

// Hits below 0 are written with a real minus sign, so that a range reads "Hp −1 to 0".
void AppendNumber(std::string& out, int value) {
    if (value < 0) out += "\u2212";
    AppendDecimal(out, value < 0 ? -static_cast<long long>(value) : value);
}

void AppendRange(std::string& out, Range range) {
    AppendNumber(out, range.low);
    if (range.low == range.high) return;
    out += " to ";
    AppendNumber(out, range.high);
}

}  // namespace

const char* ConsciousnessWords(Consciousness consciousness) {
    switch (consciousness) {
        case Consciousness::FallsUnconscious:
            return "falls unconscious";
        case Consciousness::MayFallUnconscious:
            return "may fall unconscious";
        case Consciousness::ComesTo:
            return "comes to";
        case Consciousness::MayComeTo:
            return "may come to";
        case Consciousness::Unchanged:
            break;
    }
    return "";
}

std::vector<UpkeepForecast> PreviewUpkeep(const Battle& battle) {
    std::vector<UpkeepForecast> forecasts;
    for (int row = 1; row <= battle.CombatantCount; ++row) {
        const Combatant& c = battle.combatant(row);
        UpkeepForecast f;
        f.row = row;
        int hp = c.CurHp;
        if (c.Bleed > 0) {
            f.bled = c.Bleed;
            hp = Clamped(static_cast<long long>(hp) - c.Bleed);
            if (c.Clot > 0) {
                f.clots = true;
                f.clotted = PercentRange(c.Clot, c.Bleed);
                f.bleedAfter = Shifted(c.Bleed, {-f.clotted.high, -f.clotted.low});
            }
        }
        f.hpAfterBleeding = hp;
        f.hpAfter = {hp, hp};
        if (c.Heal > 0) {
            f.healed = PercentRange(c.Heal, c.OptHp - hp);
            f.heals = f.healed != Range{0, 0};
            f.hpAfter = Shifted(hp, f.healed);
        }
        if (c.CurHp > 0) {
            if (f.hpAfter.high <= 0)
                f.consciousness = Consciousness::FallsUnconscious;
            else if (f.hpAfter.low <= 0)
                f.consciousness = Consciousness::MayFallUnconscious;
        } else {
            if (f.hpAfter.low > 0)
                f.consciousness = Consciousness::ComesTo;
            else if (f.hpAfter.high > 0)
                f.consciousness = Consciousness::MayComeTo;
        }
        if (f.bled > 0 || f.heals) forecasts.push_back(f);
    }
    return forecasts;
}

WoundRange UpkeepRange(const Combatant& c, const WoundRange& before) {
    WoundRange after = before;
    // A bleeding that has clotted to 0 bleeds no more, and clotting never takes it below 0.
    if (before.bleed.high > 0) {
        const Range bleed = before.bleed;
        after.hp = {Clamped(static_cast<long long>(before.hp.low) - bleed.high),
                    Clamped(static_cast<long long>(before.hp.high) - std::max(bleed.low, 0))};
        if (c.Clot > 0) {
            // What is left of a bleeding grows with it, so its two ends bound what is left.
            const Range low = PercentRange(c.Clot, bleed.low);
            const Range high = PercentRange(c.Clot, bleed.high);
            after.bleed = {Clamped(std::min(static_cast<long long>(bleed.low) - low.high,
                                            static_cast<long long>(bleed.high) - high.high)),
                           Clamped(std::max(static_cast<long long>(bleed.low) - low.low,
                                            static_cast<long long>(bleed.high) - high.low))};
        }
    }
    if (c.Heal > 0) {
        // Within the range the healed hits rise with the hits (or, healing past 100%, fall with
        // them), so the two ends of the range, at both ends of the roll, give every extreme.
        const Range hp = after.hp;
        const Range low = Shifted(hp.low, PercentRange(c.Heal, c.OptHp - hp.low));
        const Range high = Shifted(hp.high, PercentRange(c.Heal, c.OptHp - hp.high));
        after.hp = {std::min(low.low, high.low), std::max(low.high, high.high)};
    }
    return after;
}

std::string DescribeForecast(const Battle& battle, const UpkeepForecast& f) {
    std::string text;
    AppendForecast(text, battle, f);
    return text;
}

// Written into one string: the panel describes every forecast after every command.
void AppendForecast(std::string& out, const Battle& battle, const UpkeepForecast& f) {
    out += battle.combatant(f.row).Name;
    out += ':';
    const char* separator = " ";
    auto begin = [&](const char* words) {
        out += separator;
        out += words;
        separator = ", ";
    };
    if (f.bled > 0) {
        begin("bleeds ");
        AppendNumber(out, f.bled);
        out += " (Hp ";
        AppendNumber(out, f.hpAfterBleeding);
        out += ')';
    }
    if (f.clots) {
        begin("clots ");
        AppendRange(out, f.clotted);
        out += " (bleeding ";
        AppendRange(out, f.bleedAfter);
        out += ')';
    }
    if (f.heals) {
        begin("heals ");
        AppendRange(out, f.healed);
        out += " (Hp ";
        AppendRange(out, f.hpAfter);
        out += ')';
    }
    if (f.consciousness != Consciousness::Unchanged) begin(ConsciousnessWords(f.consciousness));
}

}  // namespace vesk
