/*
 * Checks how settings are written to and read from a key-value store, and how the saved positions
 * become window places on the screens at hand. Each test fills a MemoryStore, through the write
 * functions or by setting raw texts, then reads it back and often passes the result to a placement
 * function. The main window's position is stored in twips, 15 to a pixel, while the placement
 * results are in pixels. Missing or malformed texts must end in a default and not in an error.
 */
#include "storage/Settings.h"
#include "support/MemoryStore.h"

#include <gtest/gtest.h>

#include <map>

namespace vesk {
namespace {

using test::MemoryStore;

// The fields are left, top, width and height in pixels.
const std::vector<ScreenArea> kOneScreen = {{0, 0, 1920, 1080}};

TEST(Settings, AFirstRunCentresTheWindowAndProposesNoFile) {
    MemoryStore store;
    const StartupSettings settings = ReadStartupSettings(store);
    // The coordinates are optional, so a missing one differs from a stored 0.
    EXPECT_FALSE(settings.leftTwips);
    EXPECT_FALSE(settings.topTwips);
    EXPECT_EQ(settings.lastFilename, "");
    const WindowPlace place = PlaceMainWindow(settings, 800, 600, kOneScreen);
    // Centred: (1920 - 800) / 2 = 560 across and (1080 - 600) / 2 = 240 down.
    EXPECT_EQ(place.left, 560);
    EXPECT_EQ(place.top, 240);
}

TEST(Settings, ShutdownWritesWhatTheNextStartReads) {
    MemoryStore store;
    WriteShutdownSettings(store, 120, 45, "/home/gm/Orcs, again.txt");
    // Pixels are stored as twips: 120 * 15 = 1800 and 45 * 15 = 675. Comparing the whole map also
    // shows that no other key is written, and the comma in the file name is kept as it is.
    EXPECT_EQ(store.values,
              (std::map<std::string, std::string>{{"Startup/Left", "1800"},
                                                  {"Startup/Top", "675"},
                                                  {"Startup/LastFilename", "/home/gm/Orcs, again.txt"}}));
    const StartupSettings settings = ReadStartupSettings(store);
    EXPECT_EQ(settings.lastFilename, "/home/gm/Orcs, again.txt");
    const WindowPlace place = PlaceMainWindow(settings, 800, 600, kOneScreen);
    EXPECT_EQ(place.left, 120);
    EXPECT_EQ(place.top, 45);
}

// Hidden only by the "0" that hiding writes; a first run or a broken value shows the timeline.
TEST(Settings, TheTimelineIsShownUnlessItWasHidden) {
    MemoryStore store;
    EXPECT_TRUE(ReadTimelineShown(store));
    WriteTimelineShown(store, false);
    EXPECT_EQ(store.values, (std::map<std::string, std::string>{{"View/Timeline", "0"}}));
    EXPECT_FALSE(ReadTimelineShown(store));
    WriteTimelineShown(store, true);
    EXPECT_TRUE(ReadTimelineShown(store));
    // Blanks around the 0 are ignored, but "00" does not count as hidden, so the test is on the
    // text and not on its numeric value.
    for (const auto& [text, shown] : std::vector<std::pair<std::string, bool>>{
             {" 0 ", false}, {"", true}, {"no", true}, {"00", true}, {"-1", true}, {"0x", true}}) {
        store.values["View/Timeline"] = text;
        EXPECT_EQ(ReadTimelineShown(store), shown) << text;
    }
}

TEST(Settings, PositionTextsAreNumbersOrNothing) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // The whole text must be a number once outer blanks are dropped, so "12px" gives nothing.
    // "1e300" fits a double but is refused as a position, and so is "nan". The accepted values are
    // exact in binary, which makes plain equality sound.
    for (const Case c :
         {Case{"1800", 1800.0}, Case{" 2250.5 ", 2250.5}, Case{"-300", -300.0}, Case{"+15", 15.0},
          Case{"", std::nullopt}, Case{"left", std::nullopt}, Case{"12px", std::nullopt},
          Case{"1e300", std::nullopt}, Case{"nan", std::nullopt}}) {
        EXPECT_EQ(ParsePosition(c.text), c.value) << c.text;
    }
}

TEST(Settings, EachMissingOrBrokenCoordinateIsCentredOnItsOwn) {
    MemoryStore store;
    store.values = {{"Startup/Left", "1500"}, {"Startup/Top", "high up"}};
    // The left edge is usable, 1500 / 15 = 100, and is kept, while the unreadable top falls back
    // to the centred 240.
    const WindowPlace place = PlaceMainWindow(ReadStartupSettings(store), 800, 600, kOneScreen);
    EXPECT_EQ(place.left, 100);
    EXPECT_EQ(place.top, 240);
}

TEST(Settings, APlaceOnNoScreenCentresTheWindow) {
    // The second screen continues to the right of the first, from x = 1920 to 3200, and is 1024
    // high.
    const std::vector<ScreenArea> twoScreens = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        double left;
        double top;
        int expectedLeft;
        int expectedTop;
    };
    // The window is 800 by 600. At left -700 its right edge is at 100, which is enough to keep it;
    // at -760 it is at 40, which is not. At 3170, 1000 a corner of 30 by 24 pixels shows. Rejected
    // places are centred on the first screen, not on the nearest one.
    for (const Case c : {Case{2000 * 15, 100 * 15, 2000, 100},     // on the second screen
                         Case{-700 * 15, 10 * 15, -700, 10},       // 100 pixels still show
                         Case{-760 * 15, 10 * 15, 560, 240},       // only 40 pixels would show
                         Case{5000 * 15, 100 * 15, 560, 240},      // right of every screen
                         Case{100 * 15, -700 * 15, 560, 240},      // above every screen
                         Case{3170 * 15, 1000 * 15, 560, 240}}) {  // only a corner shows
        const StartupSettings settings{c.left, c.top, ""};
        const WindowPlace place = PlaceMainWindow(settings, 800, 600, twoScreens);
        EXPECT_EQ(place.left, c.expectedLeft) << c.left << "," << c.top;
        EXPECT_EQ(place.top, c.expectedTop) << c.left << "," << c.top;
    }
}

TEST(Settings, ThePlayersWindowReturnsToItsScreenOrGoesToAnotherThanTheGameMasters) {
    const std::vector<NamedScreen> screens = {{"DP-1", {0, 0, 1920, 1080}}, {"HDMI-1", {1920, 0, 1280, 720}}};
    struct Case {
        const char* screen;
        std::optional<ScreenArea> frame;
        // An index into screens, like wantScreen, and not a screen name.
        std::size_t gameMasters;
        std::size_t wantScreen;
        ScreenArea wantFrame;
    };
    // Two thirds of 1280 by 720 is 853 by 480, so the margins are (1280 - 853) / 2 = 213, rounded
    // down, and (720 - 480) / 2 = 120. Adding 1920 moves the result onto the second screen. A
    // frame that lies off its screen keeps its size, 640 by 360, and only its position is centred.
    const Case cases[] = {
        // kept where it was, on the screen it was on
        {"HDMI-1", ScreenArea{2000, 50, 1000, 600}, 0, 1, {2000, 50, 1000, 600}},
        {"DP-1", ScreenArea{100, 100, 800, 600}, 0, 0, {100, 100, 800, 600}},
        // the projector is gone: the other screen than the game master's, two thirds, centred
        {"VGA-9", std::nullopt, 0, 1, {1920 + 213, 120, 853, 480}},
        {"", std::nullopt, 1, 0, {320, 180, 1280, 720}},
        // too large for its screen: shrunk to it; off its screen: centred on it
        {"HDMI-1", ScreenArea{1920, 0, 4000, 3000}, 0, 1, {1920, 0, 1280, 720}},
        {"HDMI-1", ScreenArea{9000, 50, 640, 360}, 0, 1, {1920 + 320, 180, 640, 360}},
    };
    for (const Case& c : cases) {
        const PlayerWindowPlace place = PlacePlayerWindow({c.screen, c.frame, false}, screens, c.gameMasters);
        EXPECT_EQ(place.screen, c.wantScreen) << c.screen;
        EXPECT_EQ(place.frame.left, c.wantFrame.left) << c.screen;
        EXPECT_EQ(place.frame.top, c.wantFrame.top) << c.screen;
        EXPECT_EQ(place.frame.width, c.wantFrame.width) << c.screen;
        EXPECT_EQ(place.frame.height, c.wantFrame.height) << c.screen;
    }
    // With one screen it shares the game master's.
    EXPECT_EQ(PlacePlayerWindow({}, {screens.front()}, 0).screen, 0U);
}

TEST(Settings, ThePlayersWindowSettingsRoundTripAndBrokenOnesAreLeftOut) {
    MemoryStore store;
    // The negative top is deliberate: a frame may start above the screen's origin and must come
    // back unchanged.
    WritePlayerWindowSettings(store, {"HDMI-1", ScreenArea{1930, -4, 1280, 720}, true});
    WriteShowEvents(store, true);
    WriteShowPhases(store, false);
    WritePlayersWindowOpen(store, true);
    const PlayerWindowSettings read = ReadPlayerWindowSettings(store);
    EXPECT_EQ(read.screen, "HDMI-1");
    ASSERT_TRUE(read.frame);
    EXPECT_EQ(read.frame->left, 1930);
    EXPECT_EQ(read.frame->top, -4);
    EXPECT_EQ(read.frame->width, 1280);
    EXPECT_EQ(read.frame->height, 720);
    EXPECT_TRUE(read.fullScreen);
    EXPECT_TRUE(ReadShowEvents(store));
    EXPECT_FALSE(ReadShowPhases(store));
    EXPECT_TRUE(ReadPlayersWindowOpen(store));

    // One bad part drops the whole frame, even with the other three intact. A width of 0 counts as
    // bad although it is a number. Each round works on a fresh copy, so the faults do not add up.
    for (const auto& [key, value] : {std::pair{"Players/Width", "0"}, std::pair{"Players/Top", "up"},
                                     std::pair{"Players/Height", ""}, std::pair{"Players/Left", "1e300"}}) {
        MemoryStore broken = store;
        broken.values[key] = value;
        EXPECT_FALSE(ReadPlayerWindowSettings(broken).frame) << key << "=" << value;
    }
    MemoryStore odd;
    odd.values = {{"Players/FullScreen", "yes"},
                  {"Players/ShowEvents", "true"},
                  {"Players/ShowPhases", "false"},
                  {"Players/Open", "2"}};
    // Words such as "yes" and "true", or a 2, do not switch an option on; these three fall back to
    // off, while the phases fall back to shown.
    EXPECT_FALSE(ReadPlayerWindowSettings(odd).fullScreen);
    EXPECT_FALSE(ReadShowEvents(odd));
    EXPECT_TRUE(ReadShowPhases(odd)) << "only a 0 written by the program turns the phases off";
    EXPECT_FALSE(ReadPlayersWindowOpen(odd));
    // A first run shows the players the phases and no events.
    EXPECT_TRUE(ReadShowPhases(MemoryStore{}));
    EXPECT_FALSE(ReadShowEvents(MemoryStore{}));
}

// The port is kept as typed; a value no port can have falls back to the default. No key keeps
// whether sharing was on.
TEST(Settings, TheSharePortIsAPortOrTheDefault) {
    MemoryStore store;
    EXPECT_EQ(ReadSharePort(store), kDefaultSharePort);
    WriteSharePort(store, 9000);
    EXPECT_EQ(ReadSharePort(store), 9000);
    // Stricter than ParsePosition: blanks, signs and fractions are refused. The range is 1 to
    // 65535, with 0 and 65536 just outside it, and the longest text exceeds a 32-bit integer, so
    // overflow must not wrap into a valid port.
    for (const char* text : {"", "0", "65536", "-80", "80x", " 80", "8080.5", "999999999999", "+80"}) {
        store.values["Share/Port"] = text;
        EXPECT_EQ(ReadSharePort(store), kDefaultSharePort) << text;
    }
    // Both ends of the range are accepted, and leading zeros are read as decimal, so "00080" is
    // 80.
    for (const auto& [text, port] : {std::pair{"1", 1}, {"65535", 65535}, {"00080", 80}}) {
        store.values["Share/Port"] = text;
        EXPECT_EQ(ReadSharePort(store), port) << text;
    }
    WriteShareToken(store, "AAAAAAAAAAAAAAAAAAAAAA");
    EXPECT_EQ(ReadShareToken(store), "AAAAAAAAAAAAAAAAAAAAAA");
    // The port and the token take one key each; a further key written by either function would
    // break this count.
    EXPECT_EQ(store.values.size(), 2u);
}

}  // namespace
}  // namespace vesk
