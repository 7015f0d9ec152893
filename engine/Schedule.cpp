#include "engine/Schedule.h"

#include "engine/Battle.h"
#include "engine/Context.h"
#include "engine/Dice.h"
#include "engine/EffectList.h"
#include "engine/Numbers.h"
#include "engine/Screen.h"

namespace vesk {

void ScheduleNextAction(Context& context, int row, int cost, bool countDown) {
    Combatant& c = context.battle.combatant(row);
    if (c.LostInits > 0) --c.LostInits;
    if (countDown) {
        // Exactly one thing runs down: stuns first, then the lists in force.
        if (c.StunNoParries >= 1)
            --c.StunNoParries;
        else if (c.Stuns >= 1)
            --c.Stuns;
        else if (!c.MustParry.empty())
            c.MustParry = CountDownEntry(c.MustParry);
        else if (!c.BonusPenalty.empty())
            c.BonusPenalty = CountDownEntry(c.BonusPenalty);
    }
    // Counted from the old NextAction, not from the clock; a sum past the 16-bit range stops at
    // its end instead of wrapping to the other side of the battle.
    const int roll = InitiativeRoll(context.dice);
    c.NextAction = ClampToInt16(static_cast<long long>(cost) + c.NextAction + c.Delay + roll);
    context.screen.ShowCombatant();
}

}  // namespace vesk
