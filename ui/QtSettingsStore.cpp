#include "ui/QtSettingsStore.h"

#include "engine/Battle.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStringList>
#include <QWidget>

namespace vesk {

namespace {

QString Key(const std::string& section, const std::string& key) {
    return QString::fromStdString(section) + '/' + QString::fromStdString(key);
}

}  // namespace

QtSettingsStore::QtSettingsStore()
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                            QString::fromStdString(kSettingsApplication),
                                            QString::fromStdString(kSettingsApplication))) {}

QtSettingsStore::QtSettingsStore(const QString& iniFile)
    : settings_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

QtSettingsStore::~QtSettingsStore() = default;

std::string QtSettingsStore::GetSetting(const std::string& section, const std::string& key,
                                        const std::string& defaultValue) const {
    const QVariant value = settings_->value(Key(section, key));
    if (!value.isValid()) return defaultValue;
    // A hand-edited INI value with commas comes back as a list; it was meant as one text.
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(", ").toStdString();
    return value.toString().toStdString();
}

void QtSettingsStore::SaveSetting(const std::string& section, const std::string& key,
                                  const std::string& value) {
    settings_->setValue(Key(section, key), QString::fromStdString(value));
    settings_->sync();
}

QString QtSettingsStore::FileName() const {
    return settings_->fileName();
}

void RestoreWindowSettings(QWidget& window, BattleState& state, const SettingsStore& store) {
    const StartupSettings settings = ReadStartupSettings(store);
    std::vector<ScreenArea> screens;
    const QScreen* primary = QGuiApplication::primaryScreen();
    auto add = [&screens](const QScreen* screen) {
        const QRect area = screen->availableGeometry();
        screens.push_back({area.x(), area.y(), area.width(), area.height()});
    };
    if (primary != nullptr) add(primary);
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != primary) add(screen);
    const WindowPlace place = PlaceMainWindow(settings, window.width(), window.height(), screens);
    window.move(place.left, place.top);
    state.LastFilename = settings.lastFilename;
}

void StoreWindowSettings(const QWidget& window, const BattleState& state, SettingsStore& store) {
    WriteShutdownSettings(store, window.x(), window.y(), state.LastFilename);
}

void PlacePlayerWindowOnScreen(QWidget& players, const QWidget& gameMasters, const PlayerWindowSettings& settings) {
    const QList<QScreen*> qtScreens = QGuiApplication::screens();
    if (qtScreens.isEmpty()) return;
    std::vector<NamedScreen> screens;
    std::size_t gameMastersScreen = 0;
    for (const QScreen* screen : qtScreens) {
        if (screen == gameMasters.screen()) gameMastersScreen = screens.size();
        const QRect area = screen->availableGeometry();
        screens.push_back({screen->name().toStdString(), {area.x(), area.y(), area.width(), area.height()}});
    }
    const PlayerWindowPlace place = PlacePlayerWindow(settings, screens, gameMastersScreen);
    players.setScreen(qtScreens[static_cast<qsizetype>(place.screen)]);
    players.setGeometry(place.frame.left, place.frame.top, place.frame.width, place.frame.height);
    const Qt::WindowStates state = players.windowState();
    players.setWindowState(settings.fullScreen ? state | Qt::WindowFullScreen : state & ~Qt::WindowFullScreen);
}

void StorePlayerWindowSettings(const QWidget& players, SettingsStore& store) {
    // Full screen keeps the frame it will return to, not the screen's.
    const QRect frame = players.isFullScreen() ? players.normalGeometry() : players.geometry();
    PlayerWindowSettings settings;
    settings.screen = players.screen() != nullptr ? players.screen()->name().toStdString() : std::string();
    settings.frame = ScreenArea{frame.x(), frame.y(), frame.width(), frame.height()};
    settings.fullScreen = players.isFullScreen();
    WritePlayerWindowSettings(store, settings);
}

}  // namespace vesk
