// The main window's settings beyond its place (the timeline tick, what the players see) and its
// side of the players' window: opening it, and keeping its screen and frame.
#include "ui/MainWindow.h"

#include "actions/Preferences.h"
#include "share/Sharing.h"
#include "storage/Settings.h"
#include "ui/PlayerWindow.h"
#include "ui/QtSettingsStore.h"

namespace vesk {

void MainWindow::UseSettings(SettingsStore& store) {
    settings_ = &store;
    ShowTimeline(ReadTimelineShown(store));
    Run(SetPreference, Preference::ShowEventsToPlayers, ReadShowEvents(store));
    Run(SetPreference, Preference::ShowPhasesToPlayers, ReadShowPhases(store));
    sharing_->UseSettings(store);
}

void MainWindow::OpenPlayerView() {
    if (players_ == nullptr) {
        players_ = new PlayerWindow(battle_, this);
        PlacePlayerWindowOnScreen(
            *players_, *this,
            settings_ != nullptr ? ReadPlayerWindowSettings(*settings_) : PlayerWindowSettings{});
        connect(players_, &PlayerWindow::closing, this, [this] {
            if (settings_ != nullptr) StorePlayerWindowSettings(*players_, *settings_);
        });
    }
    // Shown without taking the keyboard: the game master goes on typing in this window.
    players_->show();
    players_->raise();
}

void MainWindow::ReopenPlayerView() {
    if (settings_ != nullptr && ReadPlayersWindowOpen(*settings_)) OpenPlayerView();
}

// Leaving the program: the players' window goes too, and opens again at the next start if it was open.
void MainWindow::ClosePlayerView() {
    const bool open = players_ != nullptr && players_->isVisible();
    if (open) players_->close();
    if (settings_ != nullptr) WritePlayersWindowOpen(*settings_, open);
}

}  // namespace vesk
