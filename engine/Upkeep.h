#pragma once

namespace vesk {

struct Context;

// The upkeep phase of a round: every combatant bleeds, clots and heals, and those who cross 0 hit
// points fall unconscious or come to. Logged under an "Upkeep phase." entry.
void RunUpkeep(Context& context);

// percent % of amount in whole hits, the fraction rounded up when its hundredths reach the
// percentile roll (1 to 100), so that small wounds clot and heal by the right amount on average.
// Never more than amount. A lower roll never gives less.
int PercentOfRolled(int percent, int amount, int roll);

}  // namespace vesk
