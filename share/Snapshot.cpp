/*
 * Turns the battle into ready-made JSON and answers, from that alone, what a token may see. The
 * common token gives the players' view with a null card, a combatant's token the same view with
 * that combatant's card, and an unknown token an empty string.
 */
#include "share/Snapshot.h"

#include "engine/Battle.h"
#include "engine/PlayerCard.h"
#include "engine/PlayerToken.h"
#include "engine/PlayerView.h"
#include "reports/PlayersJson.h"
#include "share/Tokens.h"

namespace vesk {

ShareSnapshot MakeShareSnapshot(const Battle& battle, const std::string& commonToken) {
    ShareSnapshot snapshot;
    snapshot.commonToken = commonToken;
    snapshot.view = PlayerViewJson(ComputePlayerView(battle));
    for (int row = 1; row <= battle.CombatantCount; ++row) {
        const std::string& token = battle.combatant(row).PlayerToken;
        // A combatant without a well-formed token gets no card, so no link opens one for it.
        if (IsPlayerToken(token))
            snapshot.cards.push_back({token, PlayerCardJson(ComputePlayerCard(battle, row))});
    }
    return snapshot;
}

namespace {

// Every token is compared, whichever matches, so that the time taken tells nothing.
const ShareCard* CardOf(const ShareSnapshot& snapshot, std::string_view token) {
    const ShareCard* found = nullptr;
    for (const ShareCard& card : snapshot.cards)
        if (SameToken(card.token, token) && found == nullptr) found = &card;
    return found;
}

bool IsCommon(const ShareSnapshot& snapshot, std::string_view token) {
    // A malformed common token opens nothing, even if the token asked for equals it.
    return IsPlayerToken(snapshot.commonToken) && SameToken(snapshot.commonToken, token);
}

}  // namespace

bool OpensPage(const ShareSnapshot& snapshot, std::string_view token) {
    // Looked up before the common token is tested, so that a match there does not skip the cards.
    const bool card = CardOf(snapshot, token) != nullptr;
    return IsCommon(snapshot, token) || card;
}

std::string PageState(const ShareSnapshot& snapshot, std::string_view token) {
    const ShareCard* card = CardOf(snapshot, token);
    if (card == nullptr && !IsCommon(snapshot, token)) return "";
    return "{\"view\":" + snapshot.view + ",\"card\":" + (card != nullptr ? card->json : "null") + "}";
}

}  // namespace vesk
