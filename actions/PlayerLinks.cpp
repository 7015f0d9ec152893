/*
 * Keeps the link token in each combatant's record, where an empty PlayerToken means no link. One
 * command replaces the selected combatant's token, the other empties them all.
 */
#include "actions/PlayerLinks.h"

#include "actions/Command.h"
#include "engine/Battle.h"
#include "engine/Screen.h"

namespace vesk {

void SetPlayerLink(Context& context, const std::string& token) {
    const int row = SelectedRow(context.battle);
    // Read before the token is overwritten, because the step's name depends on whether an old one
    // existed.
    const bool renewed = row != 0 && !context.battle.combatant(row).PlayerToken.empty();
    const CommandStep step(context, renewed ? "New Link" : "Player's Link", row);
    if (row != 0) context.battle.combatant(row).PlayerToken = token;
}

bool RevokePlayerLinks(Context& context) {
    const CommandStep step(context, "New Links");
    if (!context.screen.Ask(
            "Every link to the players' page stops working: the common page gets a new address, "
            "and each player needs a new link to see a card. Make new links?",
            "New Links"))
        return false;
    // Reached only after a yes; a refusal leaves every token as it was.
    for (int row = 1; row <= context.battle.CombatantCount; ++row)
        context.battle.combatant(row).PlayerToken.clear();
    return true;
}

}  // namespace vesk
