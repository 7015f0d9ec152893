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
    std::string text;   // a name, an event's text, "Upkeep" or "Upkeeps"
    std::string phase;  // "120", "200–250" for a run of upkeeps; empty when phases are not shown
    bool combatant = false;
    Condition condition = Condition::Unhurt;
    bool stunned = false;
    bool mustParry = false;

    bool operator==(const PlayerLine&) const = default;
};

// What the players may see of the battle, as they see it: nothing of a combatant hidden from
// them, no event unless the game master shows events, no phase unless the game master shows
// phases, and no other number but the round.
struct PlayerView {
    bool running = false;
    int round = 0;        // phases 0-49 are round 1, and the upkeep at 50 ends it
    std::string heading;  // "Round 3 · Phase 120", "Round 3" without phases, or "No battle"
    std::string now;      // who acts, "Upkeep", or words for what the players may not see
    bool nowIsCombatant = false;
    std::vector<PlayerLine> next;        // what comes after, in the clock's order
    std::vector<PlayerLine> combatants;  // everyone the players may see, in table order

    bool operator==(const PlayerView&) const = default;
};

// What the players read while a combatant hidden from them acts, or an event they are not shown
// comes due.
inline const std::string kSomeoneActs = "Someone acts";
inline const std::string kSomethingHappens = "Something happens";

// The players' view of the battle, with the game master's choices in battle.Prefs; at most
// maxNext lines of what comes next.
PlayerView ComputePlayerView(const Battle& battle, const Timeline& timeline, std::size_t maxNext);

// As many coming entries as fit a table's glance.
inline constexpr std::size_t kPlayersNextShown = 8;

// What the players see, in their window and on their own screens alike: as much of what comes as
// fits a glance.
PlayerView ComputePlayerView(const Battle& battle);

}  // namespace vesk
