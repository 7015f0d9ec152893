/*
 * Keeps the program's settings as texts under section and key, and carries window places between
 * them and the widgets. The constructor decides once where values live: settings_ is set when the
 * INI file is acceptable, otherwise it stays null and reads and writes go to values_ for this run.
 * The window functions collect what Qt knows about screens and frames, leave the choice of place
 * to PlaceMainWindow and PlacePlayerWindow, and apply the answer. Their storing counterparts must
 * measure frames in the same way as the restoring ones set them.
 */
#include "ui/QtSettingsStore.h"

#include "engine/Battle.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QWidget>

namespace vesk {

namespace {

// QSettings takes the part before the slash as the group, so section "A" and key "b" become "A/b",
// under [A] in the file. values_ uses the same joined text.
QString Key(const std::string& section, const std::string& key) {
    return QString::fromStdString(section) + '/' + QString::fromStdString(key);
}

// Where QSettings keeps the settings of application "VESK" of the current user on this system.
QString UsersSettingsFile() {
    const QString application = QString::fromStdString(kSettingsApplication);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + '/' + application + '/' +
           application + ".conf";
}

// Why the file at path cannot hold the settings, "" when it can (also when there is none yet).
QString RefusedBecause(const QString& path) {
    // The type is asked of the file system, which never blocks; opening a FIFO waits for ever.
    const QFileInfo file(path);
    // exists() follows links, so a link to a missing target counts as absent; isSymLink() catches
    // it, and the next check then refuses it.
    if (!file.exists() && !file.isSymLink()) return {};
    if (!file.isFile()) return "is not a regular file";
    // The settings VESK writes take a few hundred bytes.
    if (file.size() > 1024 * 1024) return "is larger than any settings file";
    return {};
}

}  // namespace

QtSettingsStore::QtSettingsStore() : QtSettingsStore(UsersSettingsFile()) {}

// The file is checked before QSettings is made, because QSettings opens and reads it. Either
// settings_ is set and problem_ is empty, or the reverse; fileName_ is kept in both cases.
QtSettingsStore::QtSettingsStore(const QString& iniFile) : fileName_(iniFile) {
    const QString refused = RefusedBecause(iniFile);
    if (refused.isEmpty()) {
        settings_ = std::make_unique<QSettings>(iniFile, QSettings::IniFormat);
        return;
    }
    problem_ = "VESK cannot read or keep its settings in " + iniFile + ": it " + refused +
               ". VESK starts with its default settings and saves none this time.";
}

// Defined here because unique_ptr needs the full QSettings class to delete it, and the header only
// declares that class.
QtSettingsStore::~QtSettingsStore() = default;

std::string QtSettingsStore::GetSetting(const std::string& section, const std::string& key,
                                        const std::string& defaultValue) const {
    if (!settings_) {
        const auto kept = values_.find(Key(section, key));
        return kept == values_.end() ? defaultValue : kept->second.toStdString();
    }
    // An invalid value means that the key is missing, which is when the default applies.
    const QVariant value = settings_->value(Key(section, key));
    if (!value.isValid()) return defaultValue;
    // A hand-edited INI value with commas comes back as a list; it was meant as one text.
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(", ").toStdString();
    return value.toString().toStdString();
}

void QtSettingsStore::SaveSetting(const std::string& section, const std::string& key,
                                  const std::string& value) {
    if (!settings_) {
        values_[Key(section, key)] = QString::fromStdString(value);
        return;
    }
    settings_->setValue(Key(section, key), QString::fromStdString(value));
    // Writes the value out now; without it QSettings would do so later from the event loop, and a
    // killed program could lose it.
    settings_->sync();
}

QString QtSettingsStore::FileName() const {
    return fileName_;
}

QString QtSettingsStore::Problem() const {
    return problem_;
}

void WarnOfSettingsProblem(QWidget& window, const QtSettingsStore& store) {
    if (!store.Problem().isEmpty()) QMessageBox::warning(&window, "VESK", store.Problem());
}

void RestoreWindowSettings(QWidget& window, BattleState& state, const SettingsStore& store) {
    const StartupSettings settings = ReadStartupSettings(store);
    std::vector<ScreenArea> screens;
    const QScreen* primary = QGuiApplication::primaryScreen();
    auto add = [&screens](const QScreen* screen) {
        const QRect area = screen->availableGeometry();
        screens.push_back({area.x(), area.y(), area.width(), area.height()});
    };
    // The primary screen goes in first and the loop skips it, so that it heads the list and is not
    // listed twice. Without any screen the list stays empty.
    if (primary != nullptr) add(primary);
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != primary) add(screen);
    const WindowPlace place = PlaceMainWindow(settings, window.width(), window.height(), screens);
    window.move(place.left, place.top);
    state.LastFilename = settings.lastFilename;
}

void StoreWindowSettings(const QWidget& window, const BattleState& state, SettingsStore& store) {
    // x() and y() count the window's frame, as move() does at the start, so the window does not
    // creep by the height of its title bar from run to run.
    WriteShutdownSettings(store, window.x(), window.y(), state.LastFilename);
}

void PlacePlayerWindowOnScreen(QWidget& players, const QWidget& gameMasters,
                               const PlayerWindowSettings& settings) {
    const QList<QScreen*> qtScreens = QGuiApplication::screens();
    if (qtScreens.isEmpty()) return;
    std::vector<NamedScreen> screens;
    std::size_t gameMastersScreen = 0;
    for (const QScreen* screen : qtScreens) {
        // Taken before the push, the size is the index this screen is about to get. It stays 0 if
        // no screen matches.
        if (screen == gameMasters.screen()) gameMastersScreen = screens.size();
        const QRect area = screen->availableGeometry();
        screens.push_back({screen->name().toStdString(), {area.x(), area.y(), area.width(), area.height()}});
    }
    const PlayerWindowPlace place = PlacePlayerWindow(settings, screens, gameMastersScreen);
    // screens was filled in the order of qtScreens, one entry for one, so the index chosen from
    // the first is good for the second.
    players.setScreen(qtScreens[static_cast<qsizetype>(place.screen)]);
    players.setGeometry(place.frame.left, place.frame.top, place.frame.width, place.frame.height);
    const Qt::WindowStates state = players.windowState();
    // Just the full-screen flag changes; other flags, such as maximized, stay as they were.
    players.setWindowState(settings.fullScreen ? state | Qt::WindowFullScreen
                                               : state & ~Qt::WindowFullScreen);
}

void StorePlayerWindowSettings(const QWidget& players, SettingsStore& store) {
    // Full screen keeps the frame it will return to, not the screen's.
    const QRect frame = players.isFullScreen() ? players.normalGeometry() : players.geometry();
    PlayerWindowSettings settings;
    // The screen is remembered by name, since its index can change when monitors are plugged in or
    // out.
    settings.screen = players.screen() != nullptr ? players.screen()->name().toStdString() : std::string();
    settings.frame = ScreenArea{frame.x(), frame.y(), frame.width(), frame.height()};
    settings.fullScreen = players.isFullScreen();
    WritePlayerWindowSettings(store, settings);
}

}  // namespace vesk
