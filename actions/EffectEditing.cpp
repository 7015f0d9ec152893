#include "actions/EffectEditing.h"

#include "engine/Battle.h"
#include "engine/Context.h"
#include "engine/EffectList.h"
#include "engine/Screen.h"

namespace vesk {

namespace {
int SelectedRow(const Context& context) {
    const int row = context.screen.SelectedCombatant() + 1;
    return row >= 1 && row <= context.battle.CombatantCount ? row : 0;
}
}  // namespace

void EditorAddMustParry(Context& context, int rounds, int amount) {
    const int row = SelectedRow(context);
    if (row == 0) return;
    AddMustParry(context.battle, row, rounds, amount);
    context.screen.ShowCombatant();
    context.screen.UpdateCombatantControls();
}

void EditorAddBonusPenalty(Context& context, int rounds, int amount) {
    const int row = SelectedRow(context);
    if (row == 0) return;
    AddBonusPenalty(context.battle, row, rounds, amount);
    context.screen.ShowCombatant();
    context.screen.UpdateCombatantControls();
}

}  // namespace vesk
