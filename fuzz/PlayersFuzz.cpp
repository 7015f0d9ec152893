// Feeds arbitrary text to what the players' window reads from outside: the hidden-marks side
// file beside a battle file and the window's settings. Neither may fail, and what they give must
// hold: marks written are read back the same, and the window always lands whole on a screen.
#include "FuzzSupport.h"
#include "storage/HiddenMarks.h"
#include "storage/Settings.h"
#include "support/MemoryStore.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

using vesk::fuzz::Require;

std::vector<bool> Hidden(const vesk::Battle& battle) {
    std::vector<bool> hidden;
    for (int row = 1; row <= battle.CombatantCount; ++row)
        hidden.push_back(battle.combatant(row).HiddenFromPlayers);
    return hidden;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    vesk::fuzz::Pieces pieces(text);

    // The side file as it comes, over combatants named by the same input.
    vesk::Battle battle;
    battle.CombatantCount = static_cast<std::int16_t>(1 + pieces.Choice(8));
    for (int row = 1; row <= battle.CombatantCount; ++row) battle.combatant(row).Name = pieces.Next();
    vesk::ApplyHiddenMarks(battle, text);
    const std::vector<bool> read = Hidden(battle);
    vesk::ApplyHiddenMarks(battle, vesk::HiddenMarksText(battle));
    // Every mark comes back as it was, whatever the names hold and however many share one.
    Require(Hidden(battle) == read);

    // The players' window's settings, and screens of any size and place.
    vesk::test::MemoryStore store;
    for (const std::string* key :
         {&vesk::kPlayersScreenKey, &vesk::kPlayersLeftKey, &vesk::kPlayersTopKey, &vesk::kPlayersWidthKey,
          &vesk::kPlayersHeightKey, &vesk::kPlayersFullScreenKey})
        store.values[vesk::kPlayersSection + "/" + *key] = pieces.Next();
    std::vector<vesk::NamedScreen> screens;
    const int count = 1 + pieces.Choice(3);
    for (int i = 0; i < count; ++i) {
        const int left = (pieces.Choice(256) - 128) * 40;
        const int top = (pieces.Choice(256) - 128) * 40;
        const int width = 1 + pieces.Choice(256) * 16;
        const int height = 1 + pieces.Choice(256) * 16;
        screens.push_back({pieces.Next(), {left, top, width, height}});
    }
    const std::size_t gameMasters = static_cast<std::size_t>(pieces.Choice(4));
    const vesk::PlayerWindowPlace place =
        vesk::PlacePlayerWindow(vesk::ReadPlayerWindowSettings(store), screens, gameMasters);
    Require(place.screen < screens.size());
    const vesk::ScreenArea& area = screens[place.screen].area;
    const vesk::ScreenArea& frame = place.frame;
    Require(frame.width > 0 && frame.height > 0);
    Require(frame.left >= area.left && frame.top >= area.top);
    Require(static_cast<long long>(frame.left) + frame.width <=
            static_cast<long long>(area.left) + area.width);
    Require(static_cast<long long>(frame.top) + frame.height <=
            static_cast<long long>(area.top) + area.height);
    return 0;
}
