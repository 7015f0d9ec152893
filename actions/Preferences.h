#pragma once

namespace vesk {

struct Context;

// The entries of the Preferences menu (AutoFetch also has its box in the battle bar).
enum class Preference { PromptForLogActions, AutoSave, AutoFetch, ShowEventsToPlayers, ShowPhasesToPlayers };

// Turns a preference on or off; the menu entry and its twin show it.
void SetPreference(Context& context, Preference preference, bool on);

}  // namespace vesk
