#include "actions/CommandStates.h"

#include "engine/Battle.h"

namespace vesk {

bool NoBattle(const Battle& battle) {
    return battle.State.Phase == -1 || (battle.CombatantCount == 0 && battle.EventCount == 0);
}

BattleCommandStates ComputeBattleCommandStates(const Battle& battle) {
    BattleCommandStates s;
    const int phase = battle.State.Phase;
    for (int row = 1; row <= battle.CombatantCount; ++row)
        if (battle.combatant(row).Saves > 0) s.interrupt = true;

    if (NoBattle(battle)) {
        s.beginEndCaption = "Begin";
        s.beginEndMenuCaption = "Begin &Battle";
        s.beginEnd = battle.CombatantCount > 0 || battle.EventCount > 0;
        s.phaseText = "none";
        s.interrupt = false;
        return s;
    }

    s.running = true;
    s.beginEndCaption = "End";
    s.beginEndMenuCaption = "End &Battle";
    s.beginEnd = true;
    s.refresh = true;
    s.phaseText = std::to_string(phase);
    s.upkeepShown = phase > 0 && phase % 50 == 0;
    s.take = true;

    // A stale actor row (beyond the table) is treated like the upkeep phase: nobody to act for.
    if (const int actor = ActingCombatantRow(battle)) {
        const Combatant& c = battle.combatant(actor);
        const bool stunned = c.Stuns > 0 || c.StunNoParries > 0;
        const bool free = !stunned && c.MustParry.empty();
        s.wsBox = !stunned;
        s.attack = free;
        s.save = free && c.Saves != 3;
        s.moveEtc = true;
    }
    return s;
}

CombatantCommandStates ComputeCombatantCommandStates(const Battle& battle, int mustParryLines,
                                                     int bonusPenaltyLines) {
    CombatantCommandStates s;
    s.haveCombatants = battle.CombatantCount > 0;
    s.mustParryMinus = s.haveCombatants && mustParryLines > 0;
    s.bonusPenaltyMinus = s.haveCombatants && bonusPenaltyLines > 0;
    s.battleHasContent = battle.CombatantCount > 0 || battle.EventCount > 0;
    s.canAdd = battle.CombatantCount < kMaxRows;
    s.clone = s.haveCombatants && s.canAdd;
    return s;
}

}  // namespace vesk
