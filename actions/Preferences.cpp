/*
 * Writes one on/off choice straight into the battle's own Prefs, which other commands then read
 * from the battle, as Take does before asking for a log text.
 */
#include "actions/Preferences.h"

#include "actions/Command.h"
#include "engine/Battle.h"

namespace vesk {

void SetPreference(Context& context, Preference preference, bool on) {
    const CommandStep step(context);
    Preferences& prefs = context.battle.Prefs;
    // There is no default case: a new Preference without its own case would change nothing.
    switch (preference) {
        case Preference::PromptForLogActions:
            prefs.PromptForLogActions = on;
            break;
        case Preference::AutoSave:
            prefs.AutoSave = on;
            break;
        case Preference::AutoFetch:
            prefs.AutoFetch = on;
            break;
        case Preference::ShowEventsToPlayers:
            prefs.ShowEventsToPlayers = on;
            break;
        case Preference::ShowPhasesToPlayers:
            prefs.ShowPhasesToPlayers = on;
            break;
    }
}

}  // namespace vesk
