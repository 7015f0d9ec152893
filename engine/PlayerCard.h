#pragma once

#include <string>
#include <vector>

namespace vesk {

struct Battle;

// One line of a player's card: what it is and its value, as the page shows them.
struct PlayerCardLine {
    std::string label;
    std::string value;

    bool operator==(const PlayerCardLine&) const = default;
};

// What a player's own link shows of its combatant beyond the common page: its own numbers and
// nothing of anyone else. A combatant hidden from the players shows nothing, not even its name.
struct PlayerCard {
    bool shown = false;
    std::string name;
    std::vector<PlayerCardLine> lines;
};

PlayerCard ComputePlayerCard(const Battle& battle, int row);

}  // namespace vesk
