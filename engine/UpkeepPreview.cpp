#include "engine/UpkeepPreview.h"

#include "engine/Battle.h"
#include "engine/Numbers.h"
#include "engine/Upkeep.h"

#include <charconv>

namespace vesk {

namespace {

// The rounding adds a hit on a low roll and never on the highest, so the two ends of the roll
// give the two ends of the result.
Range PercentRange(int percent, int amount) {
    return {PercentOfRolled(percent, amount, 100), PercentOfRolled(percent, amount, 1)};
}

Range Shifted(int base, Range by) {
    return {ClampToInt16(static_cast<long long>(base) + by.low), ClampToInt16(static_cast<long long>(base) + by.high)};
}

void AppendNumber(std::string& out, int value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void AppendRange(std::string& out, Range range) {
    AppendNumber(out, range.low);
    if (range.low == range.high) return;
    out += "\u2013";
    AppendNumber(out, range.high);
}

const char* Words(Consciousness consciousness) {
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

}  // namespace

std::vector<UpkeepForecast> PreviewUpkeep(const Battle& battle) {
    std::vector<UpkeepForecast> forecasts;
    for (int row = 1; row <= battle.CombatantCount; ++row) {
        const Combatant& c = battle.combatant(row);
        UpkeepForecast f;
        f.row = row;
        int hp = c.CurHp;
        if (c.Bleed > 0) {
            f.bled = c.Bleed;
            hp = ClampToInt16(static_cast<long long>(hp) - c.Bleed);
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
    if (f.consciousness != Consciousness::Unchanged) begin(Words(f.consciousness));
}

}  // namespace vesk
