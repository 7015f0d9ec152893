#include "engine/Schedule.h"

#include "engine/Battle.h"
#include "engine/Context.h"
#include "engine/Dice.h"
#include "engine/EffectList.h"
#include "engine/Numbers.h"
#include "engine/Text.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vesk {

namespace {

long long Whole(std::string_view text) {
    return RoundHalfEven(LeadingNumber(text));
}

// Takes up to `rounds` rounds off the list's entry of `amount` (the entry goes when it has no
// rounds left), leaving the rest of the list as it is. Returns how many rounds it took.
long long TakeRounds(std::string& list, long long amount, long long rounds) {
    for (int k = 1;; ++k) {
        const std::string entry = NthEntry(list, k);
        if (entry.empty()) return 0;
        if (Whole(NthWord(entry, 1)) != amount) continue;
        const long long held = Whole(NthWord(entry, 2));
        const long long taken = std::min(held, rounds);
        if (taken <= 0) return 0;
        if (held > taken) {
            list = PutEntry(list, k, held - taken, amount, true);
        } else {
            list.erase(static_cast<std::size_t>(EntryStart(list, k) - 1), entry.size());
        }
        return taken;
    }
}

// The bonuses given to row during the action that now ends, taken out of its list as far as the
// list still holds them (the game master may have edited it since).
std::vector<FreshBonus> TakeOutFreshBonuses(BattleState& state, Combatant& c, int row) {
    std::vector<FreshBonus> taken;
    for (const FreshBonus& bonus : state.FreshBonuses) {
        if (bonus.row != row) continue;
        const long long rounds = TakeRounds(c.BonusPenalty, bonus.amount, bonus.rounds);
        if (rounds > 0) taken.push_back({row, rounds, bonus.amount});
    }
    std::erase_if(state.FreshBonuses, [row](const FreshBonus& bonus) { return bonus.row == row; });
    return taken;
}

}  // namespace

void GiveAttackerBonus(Battle& battle, int row, long long rounds, long long amount) {
    AddBonusPenalty(battle, row, rounds, amount);
    if (row == ActingCombatantRow(battle)) battle.State.FreshBonuses.push_back({row, rounds, amount});
}

void ScheduleNextAction(Context& context, int row, int cost, bool countDown) {
    Combatant& c = context.battle.combatant(row);
    const std::vector<FreshBonus> fresh = TakeOutFreshBonuses(context.battle.State, c, row);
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
    for (const FreshBonus& bonus : fresh)
        c.BonusPenalty = AddEffect(c.BonusPenalty, bonus.rounds, bonus.amount);
    // Counted from the old NextAction, not from the clock; a sum past the 16-bit range stops at
    // its end instead of wrapping to the other side of the battle.
    const int roll = InitiativeRoll(context.dice);
    c.NextAction = ClampToInt16(static_cast<long long>(cost) + c.NextAction + c.Delay + roll);
}

}  // namespace vesk
