/*
 * Resets chosen harm fields for the whole table. HealAsChosen gets the choice from the dialog,
 * logs and hands it to ApplyMassHeal. It opens no CommandStep itself; MassHeal, the command around
 * it, does that.
 */
#include "actions/MassHeal.h"

#include "actions/Command.h"
#include "actions/Dialogs.h"
#include "engine/Battle.h"
#include "engine/Context.h"
#include "engine/Log.h"

namespace vesk {

void SetHealFrame(MassHealChoice& choice, bool ticked) {
    choice.hits = choice.bleed = choice.stunNoParries = choice.stuns = ticked;
    choice.lostInits = choice.mustParry = choice.bonusPenalty = choice.penalty = ticked;
}

void ApplyMassHeal(Battle& battle, const MassHealChoice& choice) {
    // Rows count from 1 up to and including CombatantCount.
    for (int row = 1; row <= battle.CombatantCount; ++row) {
        Combatant& c = battle.combatant(row);
        // Sets the hits in both directions: with OptHp 40, a CurHp of 12 rises to 40 and one of 45
        // falls to 40.
        if (choice.hits) c.CurHp = c.OptHp;
        if (choice.bleed) c.Bleed = 0;
        if (choice.stunNoParries) c.StunNoParries = 0;
        if (choice.stuns) c.Stuns = 0;
        if (choice.lostInits) c.LostInits = 0;
        if (choice.mustParry) c.MustParry.clear();
        if (choice.bonusPenalty) c.BonusPenalty.clear();
        if (choice.penalty) c.Penalty = 0;
        if (choice.capLoss) c.CapLoss = 0;
        if (choice.saves) c.Saves = 0;
    }
}

bool HealAsChosen(CommandContext& context) {
    // An empty result means cancelled, and then neither log nor battle changes.
    const std::optional<MassHealChoice> choice = context.dialogs.MassHealDialog();
    if (!choice) return false;
    // Logged before the healing, whether or not anything is ticked.
    AppendLog(context, "mass healing done");
    ApplyMassHeal(context.battle, *choice);
    return true;
}

void MassHeal(CommandContext& context) {
    const CommandStep step(context, "Mass Heal");
    HealAsChosen(context);
}

}  // namespace vesk
