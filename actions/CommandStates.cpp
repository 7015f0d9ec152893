/*
 * Works out which commands are open and what the bar and menus say, reading the battle and the
 * history without changing them. Each result starts from closed defaults and is opened by the
 * conditions that hold, so an early return leaves the rest closed. SettleShownState also depends
 * on these answers, not just the window.
 */
#include "actions/CommandStates.h"

#include "actions/EffectEditing.h"
#include "engine/Battle.h"
#include "engine/Clock.h"
#include "engine/History.h"
#include "engine/Status.h"
#include "engine/TextCut.h"

namespace vesk {

bool NoBattle(const Battle& battle) {
    return !InBattle(battle);
}

BattleCommandStates ComputeBattleCommandStates(const Battle& battle) {
    BattleCommandStates s;
    s.log = !battle.State.LogText.empty();
    const int phase = battle.State.Phase;
    // One combatant with saves left is enough. Saves can be set while no battle runs, which is why
    // the branch below shuts the flag again.
    for (int row = 1; row <= battle.CombatantCount; ++row)
        if (battle.combatant(row).Saves > 0) s.interrupt = true;

    if (NoBattle(battle)) {
        s.beginEndCaption = "Begin";
        s.beginEndMenuCaption = "Begin &Battle";
        // A table holding only events is enough to begin.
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
    s.upkeepShown = IsUpkeepPhase(phase);
    s.take = true;

    // A stale actor row (beyond the table) is treated like the upkeep phase: nobody to act for.
    if (const int actor = ActingCombatantRow(battle)) {
        const Combatant& c = battle.combatant(actor);
        const bool stunned = IsStunned(c);
        // Attack and save need an actor that is neither stunned nor bound by a MustParry entry;
        // moveEtc stays open to both.
        const bool free = !stunned && c.MustParry.empty();
        // While this is false for an actor, SettleShownState resets the WS text to "0".
        s.wsBox = !stunned;
        s.attack = free;
        // 3 is the highest number of saves the surprise dialog offers, and at that count no
        // further one can be taken.
        s.save = free && c.Saves != 3;
        s.moveEtc = true;
    }
    return s;
}

BattleBarTexts ComputeBattleBarTexts(const Battle& battle) {
    BattleBarTexts texts;
    texts.ws = battle.State.WsText;
    if (NoBattle(battle)) return texts;
    texts.action = battle.State.ActionText;
    if (const int actor = ActingCombatantRow(battle)) texts.status = CombatantStatus(battle, actor);
    return texts;
}

CombatantCommandStates ComputeCombatantCommandStates(const Battle& battle) {
    CombatantCommandStates s;
    s.haveCombatants = battle.CombatantCount > 0;
    // With no row selected, the flags for the selected combatant stay false.
    if (const int row = SelectedRow(battle)) {
        s.mustParryMinus = HasEffectEntries(battle.combatant(row).MustParry);
        s.bonusPenaltyMinus = HasEffectEntries(battle.combatant(row).BonusPenalty);
        s.selectedHidden = battle.combatant(row).HiddenFromPlayers;
    }
    s.battleHasContent = battle.CombatantCount > 0 || battle.EventCount > 0;
    s.canAdd = battle.CombatantCount < kMaxRows;
    s.clone = s.haveCombatants && s.canAdd;
    return s;
}

namespace {

// "Take (Grûk)", the name cut to kMenuNameLength characters with "…", so that a long name cannot
// make the menu as wide as itself.
std::string MenuName(const StepHeader& step) {
    // A step about nobody shows its bare name, without empty brackets.
    if (step.about.empty()) return step.what;
    return step.what + " (" + CutToCharacters(step.about, kMenuNameLength) + ")";
}

}  // namespace

HistoryCommandStates ComputeHistoryCommandStates(const History* history) {
    HistoryCommandStates s;
    if (history == nullptr) return s;
    s.undo = history->CanUndo();
    s.redo = history->CanRedo();
    // Point() lies between the done and the undone steps. At 3, undo names step 2 and redo names
    // step 3, so each index is read only after CanUndo or CanRedo has allowed it.
    if (s.undo) s.undoCaption += " " + MenuName(history->Describe(history->Point() - 1));
    if (s.redo) s.redoCaption += " " + MenuName(history->Describe(history->Point()));
    return s;
}

}  // namespace vesk
