#pragma once

#include "engine/Numbers.h"
#include "engine/Records.h"

namespace vesk {

struct Context;

// 50 phases to a round: the clock stops for the upkeep at every multiple of it.
inline constexpr int kPhasesPerRound = 50;
// Lost initiatives make a combatant come 10 phases later in the clock's choice.
inline constexpr int kLostInitiativeDelay = 10;
// A key later than any combatant's: the choice has found nobody yet.
inline constexpr int kNoneYet = 99999;

// What the clock compares combatants by: NextAction, later while lost initiatives remain.
inline int ActionKey(const Combatant& c) {
    return c.NextAction + (c.LostInits > 0 ? kLostInitiativeDelay : 0);
}
// The first multiple of 50 after phase, where the clock stops for the next upkeep.
inline int NextUpkeepPhase(int phase) {
    return kPhasesPerRound * static_cast<int>(FloorDiv(phase, kPhasesPerRound)) + kPhasesPerRound;
}
// Whether the clock stands at an upkeep phase: a multiple of 50 after the battle's start.
inline bool IsUpkeepPhase(int phase) {
    return phase > 0 && phase % kPhasesPerRound == 0;
}
// Whether the upkeep runs at phase, the last one having run at lastUpkeep: once per multiple of 50.
inline bool UpkeepRunsAt(int phase, int lastUpkeep) {
    return phase > lastUpkeep && phase % kPhasesPerRound == 0;
}

// Moves the battle on to whatever comes next: the earliest combatant, a due event or the upkeep
// phase. Sets Phase and Acting_Combatant and the battle bar's action and WS texts (and, with
// AutoFetch, selects the acting combatant), autosaves when due and runs the upkeep at a new
// multiple of 50.
void AdvanceClock(Context& context);

}  // namespace vesk
