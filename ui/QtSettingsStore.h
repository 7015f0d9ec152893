#pragma once

#include "storage/Settings.h"

#include <QString>
#include <memory>

class QSettings;
class QWidget;

namespace vesk {

struct BattleState;

// The settings store of the real program: QSettings of application "VESK" for the current user
// (the registry on Windows, an INI file elsewhere). Sections are QSettings groups.
class QtSettingsStore final : public SettingsStore {
public:
    QtSettingsStore();
    // Settings kept in the given INI file instead.
    explicit QtSettingsStore(const QString& iniFile);
    ~QtSettingsStore() override;

    std::string GetSetting(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const override;
    void SaveSetting(const std::string& section, const std::string& key, const std::string& value) override;

    // Where the values are kept.
    QString FileName() const;

private:
    std::unique_ptr<QSettings> settings_;
};

// Start-up: places the window where the settings say (centred where they say nothing usable)
// and takes LastFilename from them.
void RestoreWindowSettings(QWidget& window, BattleState& state, const SettingsStore& store);
// Shutdown: stores the window's place and LastFilename.
void StoreWindowSettings(const QWidget& window, const BattleState& state, SettingsStore& store);

// The players' window goes on the screen, place and size it was last closed with, full screen if
// it was; on another screen (or with nothing kept) where PlacePlayerWindow says, away from the
// game master's window.
void PlacePlayerWindowOnScreen(QWidget& players, const QWidget& gameMasters, const PlayerWindowSettings& settings);
void StorePlayerWindowSettings(const QWidget& players, SettingsStore& store);

}  // namespace vesk
