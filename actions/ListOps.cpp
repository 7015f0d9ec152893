#include "actions/ListOps.h"

#include "engine/Battle.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/Rows.h"
#include "engine/Screen.h"

#include <algorithm>
#include <string>

namespace vesk {

namespace {

// Shows the row just appended at the end of the table in both lists and in the editor.
void AppendAndSelect(Context& context) {
    context.screen.RefreshCombatantLists();
    context.screen.SelectCombatant(context.battle.CombatantCount - 1);
    context.screen.UpdateCombatantControls();
}

}  // namespace

bool NewCombatant(Context& context) {
    Battle& battle = context.battle;
    if (battle.CombatantCount >= kMaxRows) return false;
    const std::string name = UniqueName(battle, "Unnamed Combatant");
    const int row = ++battle.CombatantCount;
    Combatant& c = battle.combatant(row);
    c = Combatant{};
    c.Name = name;
    c.ParryAt = 0;
    c.Delay = 30;
    c.MV = 100;
    c.AT = 0;
    AppendAndSelect(context);
    return true;
}

bool CloneCombatant(Context& context) {
    Battle& battle = context.battle;
    const int source = context.screen.SelectedCombatant() + 1;
    if (!IsCombatantRow(battle, source)) return false;
    // Cloning is refused at a full table, as New is disabled there.
    if (battle.CombatantCount >= kMaxRows) return false;
    const std::string name = UniqueName(battle, battle.combatant(source).Name);
    const int row = ++battle.CombatantCount;
    CopyCombatant(battle, row, source);
    battle.combatant(row).Name = name;
    AppendAndSelect(context);
    return true;
}

bool DeleteSelectedCombatant(Context& context) {
    Battle& battle = context.battle;
    const int position = context.screen.SelectedCombatant();
    const int row = position + 1;
    if (!IsCombatantRow(battle, row)) return false;
    const std::string name = battle.combatant(row).Name;
    if (!context.screen.Ask("Really delete " + name + "?", "Confirm Combatant Deletion")) return false;
    AppendLog(context, name + " deleted.");
    // The acting combatant is a row number too: keep it on the same combatant, or, when it is the
    // one deleted, let the clock choose afresh below; otherwise Take would act for a stranger.
    BattleState& state = battle.State;
    const bool actorDeleted = ActingCombatantRow(battle) == row;
    if (state.Acting_Combatant > row) --state.Acting_Combatant;
    if (actorDeleted) state.Acting_Combatant = 0;
    DeleteCombatant(battle, row);
    context.screen.RefreshCombatantLists();
    if (battle.CombatantCount > 0) {
        context.screen.SelectCombatant(std::min(position, battle.CombatantCount - 1));
    } else {
        context.screen.ClearEditor();
    }
    context.screen.UpdateCombatantControls();
    if (actorDeleted) {
        // With nobody and nothing left there is nothing to choose; the bar shows no battle.
        if (battle.CombatantCount > 0 || battle.EventCount > 0) {
            AdvanceClock(context);
        } else {
            context.screen.UpdateBattleControls();
        }
    }
    return true;
}

bool ZapBattle(Context& context) {
    if (!context.screen.Ask("Really zap all current data?", kTitle)) return false;
    context.screen.ClearEditor();
    ResetBattle(context);
    context.screen.UpdateCombatantControls();
    context.screen.UpdateBattleControls();
    return true;
}

}  // namespace vesk
