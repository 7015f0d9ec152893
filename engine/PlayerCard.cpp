/*
 * Builds what players may see of one combatant, as labelled lines of ready text. ComputePlayerCard
 * first decides whether the row may be shown at all, then formats its fields through small helpers
 * that put "none" in place of empty or zero values. It only reads the battle.
 */
#include "engine/PlayerCard.h"

#include "engine/Battle.h"
#include "engine/EffectList.h"
#include "engine/Numbers.h"
#include "engine/Text.h"

namespace vesk {

namespace {

constexpr const char* kNone = "none";

std::string Rounds(long long count) {
    return Decimal(count) + (count == 1 ? " round" : " rounds");
}

std::string Count(long long count) {
    return count > 0 ? Rounds(count) : kNone;
}

// Every entry of an effect list in plain words: "-20 for 2 rounds", or "2 rounds" for an amount of 0;
// "" for an empty list. A hand-edited list may hold thousands: past a screenful of them, "…".
std::string Effects(std::string_view list) {
    constexpr int kShown = 12;
    std::string text;
    int shown = 0;
    // A comma ends an entry rather than separating two, so text after the last comma is not shown:
    // "-20 2,5 1" yields only "-20 for 2 rounds".
    for (std::size_t comma = list.find(','); comma != std::string_view::npos; comma = list.find(',')) {
        // The ellipsis appears only once a thirteenth entry is found, so a list of exactly twelve
        // shows in full.
        if (++shown > kShown) return text + ", \u2026";
        const std::string_view entry = list.substr(0, comma);
        list.remove_prefix(comma + 1);
        const long long amount = RoundHalfEven(LeadingNumber(NthWord(entry, 1)));
        const std::string rounds = Rounds(RoundHalfEven(LeadingNumber(NthWord(entry, 2))));
        if (!text.empty()) text += ", ";
        text += amount == 0 ? rounds : SignedDecimal(amount) + " for " + rounds;
    }
    return text;
}

std::string OrNone(const std::string& text) {
    return text.empty() ? kNone : text;
}

}  // namespace

PlayerCard ComputePlayerCard(const Battle& battle, int row) {
    PlayerCard card;
    // The row check must come first, since it guards the lookup after it; a hidden combatant gives
    // the same blank card as an invalid row.
    if (!IsCombatantRow(battle, row) || battle.combatant(row).HiddenFromPlayers) return card;
    const Combatant& c = battle.combatant(row);
    card.shown = true;
    card.name = c.Name;
    std::string bonuses = Effects(c.BonusPenalty);
    if (c.Penalty != 0) bonuses = JoinList(bonuses, SignedDecimal(c.Penalty) + " standing");
    card.lines = {
        {"Hits", Decimal(c.CurHp) + " of " + Decimal(c.OptHp)},
        {"Bleeding", c.Bleed > 0 ? Decimal(c.Bleed) + " a round" : kNone},
        {"Stuns", Count(c.Stuns)},
        {"Stuns without parry", Count(c.StunNoParries)},
        {"Must parry", OrNone(Effects(c.MustParry))},
        {"Bonuses and penalties", OrNone(bonuses)},
        {"Saved actions", Decimal(c.Saves)},
        {"Next action", battle.running() ? "phase " + Decimal(c.NextAction) : "\u2014"},
    };
    return card;
}

}  // namespace vesk
