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

// The players' window, kept in pixels: which screen it was on (by the screen's name), its place and
// size, whether it filled the screen, and whether the players see the events and the phases.
inline const std::string kPlayersSection = "Players";
inline const std::string kPlayersScreenKey = "Screen";
inline const std::string kPlayersLeftKey = "Left";
inline const std::string kPlayersTopKey = "Top";
inline const std::string kPlayersWidthKey = "Width";
inline const std::string kPlayersHeightKey = "Height";
inline const std::string kPlayersFullScreenKey = "FullScreen";
inline const std::string kShowEventsKey = "ShowEvents";
inline const std::string kShowPhasesKey = "ShowPhases";
inline const std::string kPlayersOpenKey = "Open";

struct NamedScreen {
    std::string name;
    ScreenArea area;
};

struct PlayerWindowSettings {
    std::string screen;
    std::optional<ScreenArea> frame;  // empty when any of its four numbers is missing or not one
    bool fullScreen = false;
};

PlayerWindowSettings ReadPlayerWindowSettings(const SettingsStore& store);
void WritePlayerWindowSettings(SettingsStore& store, const PlayerWindowSettings& settings);
// Anything but "1" is off: a first run shows no events to the players and opens no players' window.
bool ReadShowEvents(const SettingsStore& store);
void WriteShowEvents(SettingsStore& store, bool show);
// Anything but "0" is on: the players see the phases unless the game master chose otherwise.
bool ReadShowPhases(const SettingsStore& store);
void WriteShowPhases(SettingsStore& store, bool show);
// Whether the players' window was open when the program was left, to open it again at the start.
bool ReadPlayersWindowOpen(const SettingsStore& store);
void WritePlayersWindowOpen(SettingsStore& store, bool open);

// The players' own screens on the network: the port the page is served on and the common page's
// token. Whether sharing is on is never kept: it is off at every start.
inline const std::string kShareSection = "Share";
inline const std::string kSharePortKey = "Port";
inline const std::string kShareTokenKey = "Token";
inline constexpr int kDefaultSharePort = 8150;

// A port from 1 to 65535, written in digits alone; anything else is the default.
std::optional<int> ParsePort(const std::string& text);
int ReadSharePort(const SettingsStore& store);
void WriteSharePort(SettingsStore& store, int port);
// The common page's token as written, "" when there is none.
std::string ReadShareToken(const SettingsStore& store);
void WriteShareToken(SettingsStore& store, const std::string& token);

struct PlayerWindowPlace {
    std::size_t screen = 0;  // into the screens given
    ScreenArea frame;
};

// Where the players' window opens: on the screen it was on when that screen is still there, else
// on the first screen that is not the game master's (a projector), else on the game master's.
// A kept frame that does not fit that screen is shrunk to it and centred on it; with none kept the
// window takes two thirds of the screen, centred. screens must not be empty.
PlayerWindowPlace PlacePlayerWindow(const PlayerWindowSettings& settings,
                                    const std::vector<NamedScreen>& screens, std::size_t gameMastersScreen);

}  // namespace vesk
