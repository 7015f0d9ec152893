#include "actions/PlayerLinks.h"

#include "actions/Command.h"
#include "engine/Battle.h"

namespace vesk {

void SetPlayerLink(Context& context, const std::string& token) {
    const int row = SelectedRow(context.battle);
    const bool renewed = row != 0 && !context.battle.combatant(row).PlayerToken.empty();
    const CommandStep step(context, renewed ? "New Link" : "Player's Link", row);
    if (row != 0) context.battle.combatant(row).PlayerToken = token;
}

void RevokePlayerLinks(Context& context) {
    const CommandStep step(context, "New Links");
    for (int row = 1; row <= context.battle.CombatantCount; ++row)
        context.battle.combatant(row).PlayerToken.clear();
}

}  // namespace vesk
