// Feeds arbitrary bytes to the battle-file reader, both as Open and as Append. Whatever the
// bytes, nothing may crash and the battle must stay consistent; a file that reads must write
// back to a file that reads to the same battle.
#include "engine/Battle.h"
#include "engine/Dice.h"
#include "storage/BattleFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using vesk::Battle;

void Require(bool condition) {
    if (!condition) std::abort();
}

void RequireConsistent(const Battle& battle) {
    Require(battle.CombatantCount >= 0 && battle.CombatantCount <= vesk::kMaxRows);
    Require(battle.EventCount >= 0 && battle.EventCount <= vesk::kMaxRows);
    for (int row = 1; row <= battle.CombatantCount; ++row) {
        const vesk::Combatant& c = battle.combatant(row);
        Require(c.ParryAt >= 0 && c.ParryAt <= battle.CombatantCount);
        Require(c.LastDefender >= 0 && c.LastDefender <= battle.CombatantCount);
    }
    for (int row = battle.CombatantCount + 1; row <= vesk::kMaxRows; ++row) {
        vesk::Combatant empty;
        empty.AT = battle.combatant(row).AT;
        Require(battle.combatant(row) == empty);
    }
    for (int row = battle.EventCount + 1; row <= vesk::kMaxRows; ++row)
        Require(battle.event(row) == vesk::BattleEvent{});
    Require(battle.State.Phase >= -1);
}

bool SameBattle(const Battle& a, const Battle& b) {
    return a.Combatants == b.Combatants && a.CombatantCount == b.CombatantCount && a.Events == b.Events &&
           a.EventCount == b.EventCount && a.State.Phase == b.State.Phase &&
           a.State.Last_Bleeding_Phase == b.State.Last_Bleeding_Phase &&
           a.State.Next_AutoSave == b.State.Next_AutoSave;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    Battle opened;
    const vesk::ReadResult result = vesk::ReadBattle(bytes, opened);
    RequireConsistent(opened);
    if (result == vesk::ReadResult::Read) {
        Battle again;
        Require(vesk::ReadBattle(vesk::BattleFileText(opened), again) == vesk::ReadResult::Read);
        Require(SameBattle(opened, again));
    }

    // Append onto a running battle that already holds a few rows.
    Battle appended;
    for (int row = 1; row <= 3; ++row) {
        appended.combatant(row).Name = "Orc";
        appended.combatant(row).ParryAt = static_cast<std::int16_t>(4 - row);
        appended.event(row) = vesk::BattleEvent{static_cast<std::int16_t>(row * 10), "E"};
    }
    appended.combatant(2).Name = "Orc 1";
    appended.combatant(3).Name = "Orc 3";
    appended.CombatantCount = 3;
    appended.EventCount = 3;
    appended.State.Phase = 25;
    vesk::RandomDice dice(size);
    vesk::AppendBattleFrom(bytes, appended, dice);
    RequireConsistent(appended);
    // The events held were in phase order, and Append keeps them so.
    for (int row = 2; row <= appended.EventCount; ++row)
        Require(appended.event(row - 1).Phase <= appended.event(row).Phase);
    return 0;
}
