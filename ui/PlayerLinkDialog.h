#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QLabel;
class QPushButton;

namespace vesk {

class QrLabel;

// What the dialog shows of one player's link.
struct PlayerLinkShown {
    std::string name;
    std::string address;  // "" when this machine is on no network
    bool sharing = false;
    bool hidden = false;
};

// frmPlayerLink, the combatant popup's "Player's Link...": the address of one combatant's own page
// with its QR code and a Copy button; "New Link" revokes it and gives another.
class PlayerLinkDialog final : public QDialog {
    Q_OBJECT
public:
    explicit PlayerLinkDialog(QWidget* parent = nullptr);

    // Shows link modally; renew makes a new link and returns what to show of it.
    void Run(const PlayerLinkShown& link, std::function<PlayerLinkShown()> renew);

private:
    void Show(const PlayerLinkShown& link);

    std::function<PlayerLinkShown()> renew_;
    QLabel* lblPlayerName_ = nullptr;
    QLabel* lblPlayerAddress_ = nullptr;
    QPushButton* cmdCopyLink_ = nullptr;
    QrLabel* lblPlayerQrCode_ = nullptr;
    QLabel* lblPlayerNote_ = nullptr;
    QString address_;
};

}  // namespace vesk
