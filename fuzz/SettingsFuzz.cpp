// Feeds arbitrary text to the main window's settings and arbitrary screens to its placing: the
// window always lands on a screen, and where it was closed is where it opens again.
#include "FuzzSupport.h"
#include "storage/Settings.h"
#include "support/MemoryStore.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using vesk::fuzz::Require;

// Gives the length two ranges have in common, zero when they only touch and negative when they lie
// apart. From 100 with length 50 against an area from 120 with length 100: min(150, 220) -
// max(100, 120) = 30. The sums are formed in long long, so that int coordinates cannot overflow.
long long Overlap(long long start, long long length, long long areaStart, long long areaLength) {
    return std::min(start + length, areaStart + areaLength) - std::max(start, areaStart);
}

bool OnSomeScreen(const vesk::WindowPlace& place, int width, int height,
                  const std::vector<vesk::ScreenArea>& screens) {
    // Both directions must overlap on the same screen; a window level with one screen and above
    // another is on neither.
    return std::any_of(screens.begin(), screens.end(), [&](const vesk::ScreenArea& screen) {
        return Overlap(place.left, width, screen.left, screen.width) > 0 &&
               Overlap(place.top, height, screen.top, screen.height) > 0;
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    vesk::fuzz::Pieces pieces(text);

    vesk::test::MemoryStore store;
    store.values[vesk::kStartupSection + "/" + vesk::kLeftKey] = pieces.Next();
    store.values[vesk::kStartupSection + "/" + vesk::kTopKey] = pieces.Next();
    store.values[vesk::kStartupSection + "/" + vesk::kLastFilenameKey] = pieces.Next();
    store.values[vesk::kViewSection + "/" + vesk::kTimelineKey] = pieces.Next();
    const vesk::StartupSettings settings = vesk::ReadStartupSettings(store);

    std::vector<vesk::ScreenArea> screens;
    // OnSomeScreen is false for an empty list, hence the 1 + before the choice.
    const int count = 1 + pieces.Choice(3);
    // Subtracting 128 before scaling also puts screens left of and above the origin: a choice of
    // 100 gives (100 - 128) * 40 = -1120.
    for (int i = 0; i < count; ++i)
        screens.push_back({(pieces.Choice(256) - 128) * 40, (pieces.Choice(256) - 128) * 40,
                           1 + pieces.Choice(256) * 16, 1 + pieces.Choice(256) * 16});
    // A window without width or height overlaps nothing, so both sizes start at 1.
    const int width = 1 + pieces.Choice(256) * 8;
    const int height = 1 + pieces.Choice(256) * 8;
    const vesk::WindowPlace place = vesk::PlaceMainWindow(settings, width, height, screens);
    Require(OnSomeScreen(place, width, height, screens));

    // Closed where it was placed, it opens there again, with the same battle file proposed.
    vesk::test::MemoryStore kept;
    vesk::WriteShutdownSettings(kept, place.left, place.top, settings.lastFilename);
    const vesk::StartupSettings again = vesk::ReadStartupSettings(kept);
    const vesk::WindowPlace reopened = vesk::PlaceMainWindow(again, width, height, screens);
    Require(reopened.left == place.left && reopened.top == place.top);
    Require(again.lastFilename == settings.lastFilename);
    // Both writes go to the same store, so the second must replace what the first left there.
    for (const bool shown : {false, true}) {
        vesk::WriteTimelineShown(kept, shown);
        Require(vesk::ReadTimelineShown(kept) == shown);
    }
    return 0;
}
