/*
 * Turns the text values of a SettingsStore into typed settings and back, and works out where two
 * windows open. Numbers that are missing or unusable become an empty optional or a default, so
 * callers need no error path. What ReadStartupSettings returns goes to PlaceMainWindow, which
 * converts twips to pixels; what ReadPlayerWindowSettings returns is already in pixels and goes to
 * PlacePlayerWindow. The functions keep no state of their own, so each read and write pair must
 * agree on section, key and spelling.
 */
#include "storage/Settings.h"

#include "engine/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vesk {

namespace {

// A window must show at least this much of itself on some screen to be reachable with the mouse.
constexpr int kVisibleMargin = 50;

// Measures the overlap of window and screen on each axis; it is negative when they lie apart. A
// window 800 wide at left 1900 overlaps a screen from 0 to 1920 by 20 pixels, too few to count.
// The sums are widened first so that a far-off position cannot overflow int.
bool Reachable(const WindowPlace& place, int width, int height, const ScreenArea& screen) {
    const long long left = std::max<long long>(place.left, screen.left);
    const long long right = std::min<long long>(static_cast<long long>(place.left) + width,
                                                static_cast<long long>(screen.left) + screen.width);
    const long long top = std::max<long long>(place.top, screen.top);
    const long long bottom = std::min<long long>(static_cast<long long>(place.top) + height,
                                                 static_cast<long long>(screen.top) + screen.height);
    // A window smaller than the margin has to be wholly visible on that axis instead: one 30 wide
    // needs 30, not 50.
    return right - left >= std::min(kVisibleMargin, width) &&
           bottom - top >= std::min(kVisibleMargin, height);
}

// The limit of 1e8 in ParsePosition is what keeps the cast to int in range.
std::optional<int> Pixels(const SettingsStore& store, const std::string& key) {
    const auto value = ParsePosition(store.GetSetting(kPlayersSection, key, ""));
    if (!value) return std::nullopt;
    return static_cast<int>(RoundHalfEven(*value));
}

}  // namespace

std::optional<double> ParsePosition(const std::string& text) {
    // Text that is empty or all blanks ends here, so begin can be read below without a further
    // check.
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    const std::size_t last = text.find_last_not_of(" \t");
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // std::from_chars takes a minus sign but no plus, so a plus is stepped over; a lone "+" then
    // leaves nothing to parse and fails.
    if (*begin == '+') ++begin;
    double value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // The parser stops at the first character that does not fit, so "12px" is caught by stop !=
    // end. It also accepts "inf" and "nan", and a NaN would slip through the size comparison
    // below.
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    // Far beyond any desktop: treated as garbage rather than turned into a wrapped coordinate.
    if (std::fabs(value) > 1e8) return std::nullopt;
    return value;
}

StartupSettings ReadStartupSettings(const SettingsStore& store) {
    StartupSettings settings;
    settings.leftTwips = ParsePosition(store.GetSetting(kStartupSection, kLeftKey, ""));
    settings.topTwips = ParsePosition(store.GetSetting(kStartupSection, kTopKey, ""));
    settings.lastFilename = store.GetSetting(kStartupSection, kLastFilenameKey, "");
    return settings;
}

void WriteShutdownSettings(SettingsStore& store, int leftPixels, int topPixels,
                           const std::string& lastFilename) {
    // Widened before multiplying, since 15 twips to the pixel would overflow int above about 143
    // million pixels. A left of 100 is stored as 1500.
    store.SaveSetting(kStartupSection, kLeftKey,
                      Decimal(static_cast<long long>(leftPixels) * kTwipsPerPixel));
    store.SaveSetting(kStartupSection, kTopKey, Decimal(static_cast<long long>(topPixels) * kTwipsPerPixel));
    store.SaveSetting(kStartupSection, kLastFilenameKey, lastFilename);
}

bool ReadTimelineShown(const SettingsStore& store) {
    std::string text = store.GetSetting(kViewSection, kTimelineKey, "");
    // Blanks go first so that " 0 " still hides the timeline.
    std::erase_if(text, [](char c) { return c == ' ' || c == '\t'; });
    return text != "0";
}

void WriteTimelineShown(SettingsStore& store, bool shown) {
    store.SaveSetting(kViewSection, kTimelineKey, shown ? "1" : "0");
}

WindowPlace PlaceMainWindow(const StartupSettings& settings, int windowWidth, int windowHeight,
                            const std::vector<ScreenArea>& screens) {
    const ScreenArea primary =
        screens.empty() ? ScreenArea{0, 0, windowWidth, windowHeight} : screens.front();
    const WindowPlace centred{primary.left + (primary.width - windowWidth) / 2,
                              primary.top + (primary.height - windowHeight) / 2};
    auto pixels = [](double twips) { return static_cast<int>(RoundHalfEven(twips / kTwipsPerPixel)); };
    WindowPlace place = centred;
    // The coordinates are replaced one by one: 1500 twips on the left and no top gives left 100
    // and a centred top.
    if (settings.leftTwips) place.left = pixels(*settings.leftTwips);
    if (settings.topTwips) place.top = pixels(*settings.topTwips);
    const bool onSomeScreen = std::any_of(screens.begin(), screens.end(), [&](const ScreenArea& screen) {
        return Reachable(place, windowWidth, windowHeight, screen);
    });
    // With no screens there is nothing to check against and the place stands. Otherwise an
    // unreachable place loses both coordinates, not just the bad one.
    return onSomeScreen || screens.empty() ? place : centred;
}

PlayerWindowSettings ReadPlayerWindowSettings(const SettingsStore& store) {
    PlayerWindowSettings settings;
    settings.screen = store.GetSetting(kPlayersSection, kPlayersScreenKey, "");
    const auto left = Pixels(store, kPlayersLeftKey);
    const auto top = Pixels(store, kPlayersTopKey);
    const auto width = Pixels(store, kPlayersWidthKey);
    const auto height = Pixels(store, kPlayersHeightKey);
    // The frame is taken whole or not at all. Left and top may be negative, as a screen can lie
    // left of or above the primary one, but an empty size is no frame.
    if (left && top && width && height && *width > 0 && *height > 0)
        settings.frame = ScreenArea{*left, *top, *width, *height};
    settings.fullScreen = store.GetSetting(kPlayersSection, kPlayersFullScreenKey, "") == "1";
    return settings;
}

void WritePlayerWindowSettings(SettingsStore& store, const PlayerWindowSettings& settings) {
    // A missing frame is written as four zeros, which ReadPlayerWindowSettings reads back as
    // missing because the width is not above 0.
    const ScreenArea frame = settings.frame.value_or(ScreenArea{});
    store.SaveSetting(kPlayersSection, kPlayersScreenKey, settings.screen);
    store.SaveSetting(kPlayersSection, kPlayersLeftKey, Decimal(frame.left));
    store.SaveSetting(kPlayersSection, kPlayersTopKey, Decimal(frame.top));
    store.SaveSetting(kPlayersSection, kPlayersWidthKey, Decimal(frame.width));
    store.SaveSetting(kPlayersSection, kPlayersHeightKey, Decimal(frame.height));
    store.SaveSetting(kPlayersSection, kPlayersFullScreenKey, settings.fullScreen ? "1" : "0");
}

bool ReadShowEvents(const SettingsStore& store) {
    return store.GetSetting(kPlayersSection, kShowEventsKey, "") == "1";
}

void WriteShowEvents(SettingsStore& store, bool show) {
    store.SaveSetting(kPlayersSection, kShowEventsKey, show ? "1" : "0");
}

bool ReadShowPhases(const SettingsStore& store) {
    return store.GetSetting(kPlayersSection, kShowPhasesKey, "") != "0";
}

void WriteShowPhases(SettingsStore& store, bool show) {
    store.SaveSetting(kPlayersSection, kShowPhasesKey, show ? "1" : "0");
}

std::optional<int> ParsePort(const std::string& text) {
    // The length limit keeps std::stoi from overflowing, and the range check below then catches
    // five-digit values such as 65536.
    if (text.empty() || text.size() > 5 || !AllDigits(text)) return std::nullopt;
    const int port = std::stoi(text);
    if (port < 1 || port > 65535) return std::nullopt;
    return port;
}

int ReadSharePort(const SettingsStore& store) {
    return ParsePort(store.GetSetting(kShareSection, kSharePortKey, "")).value_or(kDefaultSharePort);
}

void WriteSharePort(SettingsStore& store, int port) {
    store.SaveSetting(kShareSection, kSharePortKey, std::to_string(port));
}

std::string ReadShareToken(const SettingsStore& store) {
    return store.GetSetting(kShareSection, kShareTokenKey, "");
}

void WriteShareToken(SettingsStore& store, const std::string& token) {
    store.SaveSetting(kShareSection, kShareTokenKey, token);
}

bool ReadPlayersWindowOpen(const SettingsStore& store) {
    return store.GetSetting(kPlayersSection, kPlayersOpenKey, "") == "1";
}

void WritePlayersWindowOpen(SettingsStore& store, bool open) {
    store.SaveSetting(kPlayersSection, kPlayersOpenKey, open ? "1" : "0");
}

PlayerWindowPlace PlacePlayerWindow(const PlayerWindowSettings& settings,
                                    const std::vector<NamedScreen>& screens, std::size_t gameMastersScreen) {
    PlayerWindowPlace place;
    // The size of the list stands for "none chosen yet"; each loop below runs only while that
    // holds and stops at its first match.
    place.screen = screens.size();
    for (std::size_t i = 0; i < screens.size() && place.screen == screens.size(); ++i)
        if (!settings.screen.empty() && screens[i].name == settings.screen) place.screen = i;
    for (std::size_t i = 0; i < screens.size() && place.screen == screens.size(); ++i)
        if (i != gameMastersScreen) place.screen = i;
    if (place.screen == screens.size()) place.screen = std::min(gameMastersScreen, screens.size() - 1);

    const ScreenArea area = screens[place.screen].area;
    // On a 1920 by 1080 screen the default is 1280 by 720. Its 0, 0 is only a filler, since
    // without a kept frame the place is centred below.
    ScreenArea frame = settings.frame.value_or(ScreenArea{0, 0, area.width * 2 / 3, area.height * 2 / 3});
    // std::clamp needs its lower bound not to exceed the upper one, so the minimum of 200 gives
    // way on a narrower screen.
    frame.width = std::clamp(frame.width, std::min(200, area.width), area.width);
    frame.height = std::clamp(frame.height, std::min(150, area.height), area.height);
    // Tested after the shrinking, so a frame that was merely too large keeps its place if it now
    // fits there.
    const bool inside =
        settings.frame && frame.left >= area.left && frame.top >= area.top &&
        static_cast<long long>(frame.left) + frame.width <= static_cast<long long>(area.left) + area.width &&
        static_cast<long long>(frame.top) + frame.height <= static_cast<long long>(area.top) + area.height;
    if (!inside) {
        frame.left = area.left + (area.width - frame.width) / 2;
        frame.top = area.top + (area.height - frame.height) / 2;
    }
    place.frame = frame;
    return place;
}

}  // namespace vesk
