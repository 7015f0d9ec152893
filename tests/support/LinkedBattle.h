#pragma once

#include "engine/Battle.h"

#include <string>
#include <string_view>

namespace vesk::test {

// The links of the players' page in LinkedBattle: the common page's and three combatants' own.
inline const std::string kCommonToken = "CommonCommonCommonComm";
inline const std::string kTomasToken = "TomasTomasTomasTomasTo";
inline const std::string kIlseToken = "IlseIlseIlseIlseIlseIl";
inline const std::string kHiddenToken = "HiddenHiddenHiddenHidd";

// A running battle in which three combatants have links of their own and one of them is hidden
// from the players; its name, its numbers and the event's text are words found nowhere else
// ("Zarathustrine", "9876", "31 of", "117", "Ambush"). Tomas acts; Tomas's hits read "23 of 40",
// Ilse's "17 of 40".
inline Battle LinkedBattle() {
    Battle battle;
    battle.State.Phase = 112;
    battle.State.Last_Bleeding_Phase = 100;
    auto add = [&](const char* name, int next, int hp, const std::string& token) -> Combatant& {
        Combatant& c = battle.combatant(++battle.CombatantCount);
        c.Name = name;
        c.NextAction = static_cast<std::int16_t>(next);
        c.CurHp = static_cast<std::int16_t>(hp);
        c.OptHp = 40;
        c.PlayerToken = token;
        return c;
    };
    add("Tomas", 112, 23, kTomasToken).Bleed = 4;
    add("Ilse", 130, 17, kIlseToken).Saves = 2;
    Combatant& hidden = add("Zarathustrine", 117, 31, kHiddenToken);
    hidden.HiddenFromPlayers = true;
    hidden.OptHp = 9876;
    add("Orc", 140, 40, "");
    battle.event(++battle.EventCount) = BattleEvent{121, "Ambush from the reeds"};
    battle.State.Acting_Combatant = 1;
    return battle;
}

// The words of LinkedBattle that no reply may carry, the hidden combatant's and the event's.
inline constexpr const char* kLinkedSecrets[] = {"Zarathustrine", "9876", "31 of", "117", "Ambush"};

// The first of kLinkedSecrets that reply carries, "" when none. A reply's length is the one
// number of its head that depends on what it holds; it is read without it, so that a body of
// 1175 bytes does not pass for a leak of "117".
inline std::string LinkedSecretIn(std::string reply) {
    static constexpr std::string_view kLength = "\r\nContent-Length: ";
    const std::size_t length = reply.find(kLength);
    const std::size_t head = reply.find("\r\n\r\n");
    if (length != std::string::npos && length < head) {
        const std::size_t from = length + kLength.size();
        reply.erase(from, reply.find("\r\n", from) - from);
    }
    for (const char* secret : kLinkedSecrets)
        if (reply.find(secret) != std::string::npos) return secret;
    return "";
}

}  // namespace vesk::test
