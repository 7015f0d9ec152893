/*
 * Puts into a few words what hinders a combatant, the gravest state first, so that an earlier
 * return hides whatever comes after it.
 */
#include "engine/Status.h"

#include "engine/Battle.h"
#include "engine/Dice.h"
#include "engine/EffectList.h"
#include "engine/Numbers.h"

namespace vesk {

namespace {

std::string Modifier(long long value) {
    return (value > 0 ? "+" : "") + Decimal(value);
}

}  // namespace

std::string CombatantStatus(const Battle& battle, int row) {
    const Combatant& c = battle.combatant(row);
    if (c.CurHp <= 0) return "out";
    if (c.StunNoParries > 0) return "stunned/no-parry";
    if (c.Stuns > 0) return "stunned";
    const long long standing = static_cast<long long>(c.Penalty) + HitsPenalty(battle, row);
    // A Must Parry entry hides the Bonus/Penalty list: its amount is not part of the total.
    if (!c.MustParry.empty()) {
        // A first amount of -10 with a standing of -20 gives "must parry at -30".
        const long long v = SaturatingAdd(FirstAmount(c.MustParry), standing);
        return v == 0 ? "must parry" : "must parry at " + Modifier(v);
    }
    if (!c.BonusPenalty.empty())
        return "action is at " + Modifier(SaturatingAdd(FirstAmount(c.BonusPenalty), standing));
    // Only without a list does a total of 0 give no text; a list in force still gives "action is
    // at 0".
    if (standing == 0) return "";
    return "action is at " + Modifier(standing);
}

}  // namespace vesk
