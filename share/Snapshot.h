#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vesk {

struct Battle;

// A player's link and what its card shows, as JSON.
struct ShareCard {
    std::string token;
    std::string json;

    bool operator==(const ShareCard&) const = default;
};

// Everything the players' page may show of the battle at one moment, already serialised: made on
// the window's thread after each refresh and never changed after, so that the server's thread
// reads it without touching the battle.
struct ShareSnapshot {
    std::string commonToken;
    std::string view;  // the players' view as JSON
    std::vector<ShareCard> cards;

    bool operator==(const ShareSnapshot&) const = default;
};

ShareSnapshot MakeShareSnapshot(const Battle& battle, const std::string& commonToken);

// Whether token opens a page: the common link or a player's link.
bool OpensPage(const ShareSnapshot& snapshot, std::string_view token);

// What a page opened with token shows now, {"view":…,"card":…} (the card null on the common
// page); "" when no link has that token.
std::string PageState(const ShareSnapshot& snapshot, std::string_view token);

}  // namespace vesk
