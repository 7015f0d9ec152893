#include "actions/ListOps.h"

#include "actions/Command.h"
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

// Shows the row just appended at the end of the table in the editor, its name ready to be typed over.
void SelectAppended(Context& context) {
    SelectRow(context.battle, context.battle.CombatantCount);
    context.screen.FocusName();
}

}  // namespace

bool NewCombatant(Context& context) {
    CommandStep step(context, "New Combatant");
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
    step.About(row);
    SelectAppended(context);
    return true;
}

bool CloneCombatant(Context& context) {
    const CommandStep step(context, "Clone", SelectedRow(context.battle));
    Battle& battle = context.battle;
    const int source = SelectedRow(battle);
    if (source == 0) return false;
    // Cloning is refused at a full table, as New is disabled there.
    if (battle.CombatantCount >= kMaxRows) return false;
    const std::string name = UniqueName(battle, battle.combatant(source).Name);
    const int row = ++battle.CombatantCount;
    CopyCombatant(battle, row, source);
    battle.combatant(row).Name = name;
    // A link belongs to one combatant: the clone's player gets a link of its own.
    battle.combatant(row).PlayerToken.clear();
    SelectAppended(context);
    return true;
}

bool DeleteSelectedCombatant(Context& context) {
    const CommandStep step(context, "Delete", SelectedRow(context.battle));
    Battle& battle = context.battle;
    const int row = SelectedRow(battle);
    if (row == 0) return false;
    const std::string name = battle.combatant(row).Name;
    if (!context.screen.Ask("Really delete " + name + "?", "Confirm Combatant Deletion")) return false;
    AppendLog(context, LogName(name) + " deleted.");
    // The acting combatant is a row number too: keep it on the same combatant, or, when it is the
    // one deleted, let the clock choose afresh below; otherwise Take would act for a stranger.
    const bool actorDeleted = ActingCombatantRow(battle) == row;
    ShiftActingForDeletedCombatant(battle, row);
    if (actorDeleted) SetNobodyActing(battle);
    DeleteCombatant(battle, row);
    // The entry that takes its place, or the new last one; none when the table is empty.
    SelectRow(battle, std::min(row, static_cast<int>(battle.CombatantCount)));
    // With nobody and nothing left there is nothing to choose; the bar shows no battle.
    if (actorDeleted && (battle.CombatantCount > 0 || battle.EventCount > 0)) AdvanceClock(context);
    return true;
}

void SelectCombatant(Context& context, int position) {
    const CommandStep step(context);
    SelectRow(context.battle, position + 1);
}

}  // namespace vesk
