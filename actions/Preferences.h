#pragma once

namespace vesk {

struct Context;

// The three entries of the Preferences menu (AutoFetch also has its box in the battle bar).
enum class Preference { PromptForLogActions, AutoSave, AutoFetch };

// Turns a preference on or off; the menu entry and its twin show it.
void SetPreference(Context& context, Preference preference, bool on);

}  // namespace vesk
