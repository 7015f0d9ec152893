// The main window's side of sharing the battle with the players' own screens: the Share with
// Players dialog and each combatant's own link.
#include "ui/MainWindow.h"

#include "actions/PlayerLinks.h"
#include "share/Sharing.h"
#include "share/Tokens.h"
#include "ui/PlayerLinkDialog.h"
#include "ui/ShareDialog.h"

namespace vesk {

void MainWindow::OpenShareDialog() {
    if (shareDialog_ == nullptr)
        shareDialog_ = new ShareDialog(
            *sharing_, [this] { return Run(RevokePlayerLinks); }, this);
    shareDialog_->Run();
}

void MainWindow::OpenPlayerLink() {
    const int row = SelectedRow(battle_);
    if (row == 0) return;
    const auto shown = [this, row] {
        const Combatant& c = battle_.combatant(row);
        return PlayerLinkShown{c.Name, sharing_->LinkOf(c.PlayerToken), sharing_->On(), c.HiddenFromPlayers};
    };
    if (battle_.combatant(row).PlayerToken.empty()) Run(SetPlayerLink, NewToken());
    if (playerLinkDialog_ == nullptr) playerLinkDialog_ = new PlayerLinkDialog(this);
    playerLinkDialog_->Run(shown(), [this, shown] {
        Run(SetPlayerLink, NewToken());
        return shown();
    });
}

}  // namespace vesk
