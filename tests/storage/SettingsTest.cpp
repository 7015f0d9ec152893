#include "storage/Settings.h"

#include <gtest/gtest.h>

#include <map>

namespace vesk {
namespace {

// Settings held in memory, as the store of a first run.
class MemoryStore : public SettingsStore {
public:
    std::string GetSetting(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const override {
        const auto found = values.find(section + "/" + key);
        return found == values.end() ? defaultValue : found->second;
    }
    void SaveSetting(const std::string& section, const std::string& key, const std::string& value) override {
        values[section + "/" + key] = value;
    }
    std::map<std::string, std::string> values;
};

const std::vector<ScreenArea> kOneScreen = {{0, 0, 1920, 1080}};

TEST(Settings, AFirstRunCentresTheWindowAndProposesNoFile) {
    MemoryStore store;
    const StartupSettings settings = ReadStartupSettings(store);
    EXPECT_FALSE(settings.leftTwips);
    EXPECT_FALSE(settings.topTwips);
    EXPECT_EQ(settings.lastFilename, "");
    const WindowPlace place = PlaceMainWindow(settings, 800, 600, kOneScreen);
    EXPECT_EQ(place.left, 560);
    EXPECT_EQ(place.top, 240);
}

TEST(Settings, ShutdownWritesWhatTheNextStartReads) {
    MemoryStore store;
    WriteShutdownSettings(store, 120, 45, "/home/gm/Orcs, again.txt");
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
    const WindowPlace place = PlaceMainWindow(ReadStartupSettings(store), 800, 600, kOneScreen);
    EXPECT_EQ(place.left, 100);
    EXPECT_EQ(place.top, 240);
}

TEST(Settings, APlaceOnNoScreenCentresTheWindow) {
    const std::vector<ScreenArea> twoScreens = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        double left;
        double top;
        int expectedLeft;
        int expectedTop;
    };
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

}  // namespace
}  // namespace vesk
