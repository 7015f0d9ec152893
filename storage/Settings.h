#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vesk {

// The per-user settings: text values by section and key.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The value under section and key, or defaultValue when the key is missing.
    virtual std::string GetSetting(const std::string& section, const std::string& key,
                                   const std::string& defaultValue) const = 0;
    virtual void SaveSetting(const std::string& section, const std::string& key,
                             const std::string& value) = 0;
};

inline const std::string kSettingsApplication = "VESK";
inline const std::string kStartupSection = "Startup";
inline const std::string kLeftKey = "Left";
inline const std::string kTopKey = "Top";
inline const std::string kLastFilenameKey = "LastFilename";
inline const std::string kViewSection = "View";
inline const std::string kTimelineKey = "Timeline";

// The settings store positions in twips; the window works in device-independent pixels of 1/96 inch.
inline constexpr int kTwipsPerPixel = 15;

// What start-up takes from the settings. A position that is missing or not a number is empty.
struct StartupSettings {
    std::optional<double> leftTwips;
    std::optional<double> topTwips;
    std::string lastFilename;
};

StartupSettings ReadStartupSettings(const SettingsStore& store);
// The window's place (in pixels) and the battle's own file, as shutdown stores them.
void WriteShutdownSettings(SettingsStore& store, int leftPixels, int topPixels,
                           const std::string& lastFilename);

// Whether the main window shows its timeline: "1" or "0" as written; anything else shows it, as on
// a first run.
bool ReadTimelineShown(const SettingsStore& store);
void WriteTimelineShown(SettingsStore& store, bool shown);

// A settings value as a number: the whole text, blanks around it allowed. Anything else, and
// values no screen could have, give std::nullopt.
std::optional<double> ParsePosition(const std::string& text);

struct ScreenArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct WindowPlace {
    int left = 0;
    int top = 0;
};

// Where the main window goes at start-up. Each coordinate that the settings lack is centred on
// the first (primary) screen; a place that would leave the window on no screen is centred too.
WindowPlace PlaceMainWindow(const StartupSettings& settings, int windowWidth, int windowHeight,
                            const std::vector<ScreenArea>& screens);

}  // namespace vesk
