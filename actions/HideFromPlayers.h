#pragma once

namespace vesk {

struct Context;

// Hides the selected combatant from the players' window, or shows it again. The mark is kept
// beside the battle file, never in it.
void SetHiddenFromPlayers(Context& context, bool hidden);

}  // namespace vesk
