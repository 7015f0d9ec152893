#pragma once

namespace vesk {

struct Battle;
struct Context;

// Reschedules the combatant in row after an action of the given cost: uses one lost initiative,
// counts down one stun or effect round when countDown is set, and moves NextAction on from its
// old value by cost + Delay + an initiative roll.
void ScheduleNextAction(Context& context, int row, int cost, bool countDown);

// Adds an attacker bonus to row's Bonus/Penalty list. Given to the combatant who acts now, it
// counts from that combatant's next action: the rescheduling that ends this one counts down the
// list as it would have been without it, and the bonus joins the list again afterwards.
void GiveAttackerBonus(Battle& battle, int row, long long rounds, long long amount);

}  // namespace vesk
