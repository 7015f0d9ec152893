#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vesk {

struct PlayerCard;
struct PlayerView;

// How much of one text goes onto the network: far more than any screen shows of a name or an
// event, so that a text of a megabyte in a file never floods every page at each refresh.
inline constexpr std::size_t kJsonTextLimit = 1000;

// The text as a JSON string with its quotes. Bytes that are not UTF-8 become U+FFFD; a text longer
// than maxBytes is cut at a character and ends in "…".
std::string JsonString(std::string_view text, std::size_t maxBytes = kJsonTextLimit);

// The players' view as the players' page reads it: one object on one line, every field of the view.
std::string PlayerViewJson(const PlayerView& view);
// A player's card: {"shown":false} for a combatant the players may not see.
std::string PlayerCardJson(const PlayerCard& card);

}  // namespace vesk
