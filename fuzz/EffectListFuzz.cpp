// Feeds arbitrary text to the effect-list operations and the text helpers: lists from a
// hand-edited battle file must never make them fail or read outside the text.
#include "engine/Battle.h"
#include "engine/EffectList.h"
#include "engine/Rows.h"
#include "engine/Text.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int n = size > 0 ? data[0] % 8 - 1 : 1;

    (void)vesk::EntryStart(text, n);
    (void)vesk::NthEntry(text, n);
    (void)vesk::NthWord(text, n);
    (void)vesk::PutEntry(text, n, 2, -10, size % 2 == 0);
    (void)vesk::DescribeEffectList("Must parry", text);
    (void)vesk::FirstAmount(text);
    (void)vesk::StripPlus(text);
    (void)vesk::FileTitle(text);
    if (!text.empty()) (void)vesk::CountDownEntry(text);

    vesk::Battle battle;
    battle.CombatantCount = 1;
    battle.combatant(1).MustParry = text;
    battle.combatant(1).BonusPenalty = text;
    vesk::AddMustParry(battle, 1, 3, n * 5);
    vesk::AddBonusPenalty(battle, 1, -1, -n);

    // A clone of a combatant with any name finds a free name and ends.
    battle.combatant(1).Name = text;
    (void)vesk::UniqueName(battle, text);
    return 0;
}
