#pragma once

#include <string>

namespace vesk {

struct Context;

// Gives the selected combatant a link of its own to the players' page, token being the link's
// secret: its first link ("Player's Link"), or a new one that revokes the old ("New Link").
void SetPlayerLink(Context& context, const std::string& token);

// "New Links": after the game master confirms, revokes every combatant's link, so that each player
// needs a new one to see a card again. Whether the links were revoked; the caller renews the
// common page's link with them.
bool RevokePlayerLinks(Context& context);

}  // namespace vesk
