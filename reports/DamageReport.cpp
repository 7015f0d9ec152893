/*
 * Builds the damage report as log text. DamageReport walks the battle's rows and asks DamageParts
 * about each combatant; DamageParts adds a phrase for each condition that applies, so an empty
 * result means that there is nothing to tell and the row is left out.
 */
#include "reports/DamageReport.h"

#include "engine/Battle.h"
#include "engine/EffectList.h"
#include "engine/LogText.h"
#include "engine/Numbers.h"
#include "engine/Text.h"

namespace vesk {

namespace {
std::string CountWithRounds(const std::string& label, int count) {
    return label + Decimal(count) + " " + RoundsWord(count);
}
}  // namespace

LogLine DamageParts(const Combatant& c) {
    LogLine parts;
    if (c.CurHp <= 0) {
        // This does not end the list: a combatant who is out still gets the phrases below, such as
        // bleeding.
        parts = LogLine::Bold("Out!");
    } else if (c.CurHp < c.OptHp) {
        // OptHp is above CurHp here, so it is positive; the product is formed in int.
        const int percent = static_cast<int>(c.CurHp) * 100 / static_cast<int>(c.OptHp);
        // The division drops the fraction: 25 of 40 gives 2500 / 40 = 62%, and 1 of 200 gives 0%.
        parts = JoinPhrases(
            parts, "Hp " + Decimal(c.CurHp) + " out of " + Decimal(c.OptHp) + " [" + Decimal(percent) + "%]");
    }
    if (c.Bleed > 0) parts = JoinPhrases(parts, "Bleeding " + Decimal(c.Bleed) + "/rnd");
    if (c.StunNoParries > 0) parts = JoinPhrases(parts, CountWithRounds("S/NP ", c.StunNoParries));
    if (c.Stuns > 0) parts = JoinPhrases(parts, CountWithRounds("Stunned ", c.Stuns));
    if (!c.MustParry.empty()) parts = JoinPhrases(parts, DescribeEffectList("Must parry", c.MustParry));
    if (c.LostInits > 0) parts = JoinPhrases(parts, CountWithRounds("Lost Inits ", c.LostInits));
    // Unlike the counts around it, a penalty is shown with either sign; only 0 is left out.
    if (c.Penalty != 0) parts = JoinPhrases(parts, "@" + Decimal(c.Penalty));
    if (!c.BonusPenalty.empty())
        parts = JoinPhrases(parts, DescribeEffectList("Tmp Bonus/Pnlty", c.BonusPenalty));
    if (c.CapLoss > 0) parts = JoinPhrases(parts, "Cap. Loss " + Decimal(c.CapLoss));
    return parts;
}

std::string DamageReport(const Battle& battle) {
    std::string report;
    for (int row = 1; row <= battle.CombatantCount; ++row) {
        const Combatant& c = battle.combatant(row);
        const LogLine parts = DamageParts(c);
        if (parts.empty()) continue;
        report += (LogLine::Bold(c.Name) + " : " + parts).Paragraph();
    }
    return report;
}

}  // namespace vesk
