#pragma once

#include "engine/Timeline.h"

#include <string>
#include <vector>

namespace vesk {

struct Battle;
struct Combatant;

// How hurt a combatant looks, without numbers: Unhurt at full hit points, Hurt above half of them,
// Badly hurt above a quarter, Near death above 0, Out at 0 or below.
enum class Condition { Unhurt, Hurt, BadlyHurt, NearDeath, Out };
Condition ConditionOf(const Combatant& c);
const char* ConditionWord(Condition condition);

struct PlayerLine {
    std::string text;  // a name, an event's text or "Upkeep"
    int phase = 0;
    bool combatant = false;
    Condition condition = Condition::Unhurt;
    bool stunned = false;
    bool mustParry = false;
};

// What the players may see of the battle: nothing of a combatant hidden from them, no event unless
// the game master shows events, and no numbers but phases and rounds.
struct PlayerView {
    bool running = false;
    int phase = 0;
    int round = 0;  // phases 0-49 are round 1
    std::string now;  // who acts, "Upkeep", or "—" for what the players may not see
    bool nowIsCombatant = false;
    std::vector<PlayerLine> next;        // what comes after, in the clock's order
    std::vector<PlayerLine> combatants;  // everyone the players may see, in table order
};

inline const std::string kHiddenFromPlayers = "\u2014";

PlayerView ComputePlayerView(const Battle& battle, const Timeline& timeline, bool showEvents,
                             std::size_t maxNext);

}  // namespace vesk
