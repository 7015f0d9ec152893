#include "storage/Settings.h"

#include "engine/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vesk {

namespace {

// A window must show at least this much of itself on some screen to be reachable with the mouse.
constexpr int kVisibleMargin = 50;

bool Reachable(const WindowPlace& place, int width, int height, const ScreenArea& screen) {
    const long long left = std::max<long long>(place.left, screen.left);
    const long long right = std::min<long long>(static_cast<long long>(place.left) + width,
                                                static_cast<long long>(screen.left) + screen.width);
    const long long top = std::max<long long>(place.top, screen.top);
    const long long bottom = std::min<long long>(static_cast<long long>(place.top) + height,
                                                 static_cast<long long>(screen.top) + screen.height);
    return right - left >= std::min(kVisibleMargin, width) &&
           bottom - top >= std::min(kVisibleMargin, height);
}

}  // namespace

std::optional<double> ParsePosition(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    const std::size_t last = text.find_last_not_of(" \t");
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    if (*begin == '+') ++begin;
    double value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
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
    store.SaveSetting(kStartupSection, kLeftKey,
                      Decimal(static_cast<long long>(leftPixels) * kTwipsPerPixel));
    store.SaveSetting(kStartupSection, kTopKey, Decimal(static_cast<long long>(topPixels) * kTwipsPerPixel));
    store.SaveSetting(kStartupSection, kLastFilenameKey, lastFilename);
}

bool ReadTimelineShown(const SettingsStore& store) {
    std::string text = store.GetSetting(kViewSection, kTimelineKey, "");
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
    if (settings.leftTwips) place.left = pixels(*settings.leftTwips);
    if (settings.topTwips) place.top = pixels(*settings.topTwips);
    const bool onSomeScreen = std::any_of(screens.begin(), screens.end(), [&](const ScreenArea& screen) {
        return Reachable(place, windowWidth, windowHeight, screen);
    });
    return onSomeScreen || screens.empty() ? place : centred;
}

}  // namespace vesk
