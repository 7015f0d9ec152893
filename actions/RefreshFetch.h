#pragma once

namespace vesk {

struct Context;

// The Refresh command: re-evaluates who acts after hand edits.
void Refresh(Context& context);

// Brings the acting combatant into the editor by selecting it in the list; nothing when the
// current action is not a combatant's.
void Fetch(Context& context);

}  // namespace vesk
