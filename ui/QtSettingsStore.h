#pragma once

#include "storage/Settings.h"

#include <QString>
#include <map>
#include <memory>

class QSettings;
class QWidget;

namespace vesk {

struct BattleState;

// The settings store of the real program: an INI file of application "VESK" for the current user
// (where QSettings keeps it). Sections are QSettings groups. A settings file that is no regular file
// (a FIFO, which would block the start for ever, a folder, a device) or is far too large is neither
// read nor written: the program starts with the defaults and keeps what it sets for the run only.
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
    // Why the settings are not kept in their file, for the game master; empty when they are.
    QString Problem() const;

private:
    QString fileName_;
    QString problem_;
    std::unique_ptr<QSettings> settings_;  // none while the file is refused
    std::map<QString, QString> values_;    // then the values of this run
};

// Tells the game master, once at the start, when the settings cannot be kept in their file.
void WarnOfSettingsProblem(QWidget& window, const QtSettingsStore& store);

// Start-up: places the window where the settings say (centred where they say nothing usable)
// and takes LastFilename from them.
void RestoreWindowSettings(QWidget& window, BattleState& state, const SettingsStore& store);
// Shutdown: stores the window's place and LastFilename.
void StoreWindowSettings(const QWidget& window, const BattleState& state, SettingsStore& store);

// The players' window goes on the screen, place and size it was last closed with, full screen if
// it was; on another screen (or with nothing kept) where PlacePlayerWindow says, away from the
// game master's window.
void PlacePlayerWindowOnScreen(QWidget& players, const QWidget& gameMasters,
                               const PlayerWindowSettings& settings);
void StorePlayerWindowSettings(const QWidget& players, SettingsStore& store);

}  // namespace vesk
