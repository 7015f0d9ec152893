/*
 * Shows one combatant's link as text and as a QR code, and can replace it while the dialog is
 * open. Run stores the caller's renew function, displays the first link and blocks until the
 * dialog closes. New Link calls that function and passes its result to the same Show, so each
 * widget that depends on the link is set again in one place. address_ keeps the bare address for
 * copying.
 */
#include "ui/PlayerLinkDialog.h"

#include "ui/DialogSupport.h"
#include "ui/Mirror.h"
#include "ui/QrLabel.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesk {

PlayerLinkDialog::PlayerLinkDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("frmPlayerLink");
    setWindowTitle("Player's Link");
    PrepareDialog(*this);

    lblPlayerName_ = new QLabel(this);
    lblPlayerName_->setObjectName("lblPlayerName");
    // Plain text keeps a name that contains markup characters from being rendered as rich text.
    lblPlayerName_->setTextFormat(Qt::PlainText);
    lblPlayerName_->setWordWrap(true);
    lblPlayerAddress_ = new QLabel(this);
    lblPlayerAddress_->setObjectName("lblPlayerAddress");
    lblPlayerAddress_->setTextFormat(Qt::PlainText);
    lblPlayerAddress_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblPlayerAddress_->setMinimumWidth(Twips(*lblPlayerAddress_, 6000));
    cmdCopyLink_ = new QPushButton("&Copy", this);
    cmdCopyLink_->setObjectName("cmdCopyLink");
    lblPlayerQrCode_ = new QrLabel("lblPlayerQrCode", this);
    lblPlayerNote_ = new QLabel(this);
    lblPlayerNote_->setObjectName("lblPlayerNote");
    lblPlayerNote_->setTextFormat(Qt::PlainText);
    lblPlayerNote_->setWordWrap(true);
    auto* cmdNewLink = new QPushButton("&New Link", this);
    cmdNewLink->setObjectName("cmdNewLink");
    auto* cmdClose = new QPushButton("Close", this);
    cmdClose->setObjectName("cmdClose");
    cmdClose->setDefault(true);
    for (QPushButton* button : {cmdCopyLink_, cmdNewLink, cmdClose})
        button->setMinimumWidth(Twips(*button, 1095));

    // Copies address_ and not the label's text, which is a sentence when there is no address. It
    // is read at the click, so after New Link the new address is copied.
    connect(cmdCopyLink_, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(address_); });
    connect(cmdNewLink, &QPushButton::clicked, this, [this] {
        if (renew_) Show(renew_());
    });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* address = new QHBoxLayout;
    address->addWidget(lblPlayerAddress_, 1);
    address->addWidget(cmdCopyLink_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdNewLink);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblPlayerName_);
    layout->addLayout(address);
    layout->addWidget(lblPlayerQrCode_, 0, Qt::AlignHCenter);
    layout->addWidget(lblPlayerNote_);
    layout->addLayout(buttons);
}

// renew is held just while the dialog is open and then dropped, along with whatever it captured.
// The dialog's result is ignored, as closing is its one outcome.
void PlayerLinkDialog::Run(const PlayerLinkShown& link, std::function<PlayerLinkShown()> renew) {
    renew_ = std::move(renew);
    Show(link);
    ExecDialog(*this);
    renew_ = nullptr;
}

void PlayerLinkDialog::Show(const PlayerLinkShown& link) {
    address_ = Q(link.address);
    lblPlayerName_->setText(
        Q(link.name) +
        QStringLiteral("'s own page: the players' page and, below it, this combatant's own numbers."));
    lblPlayerAddress_->setText(address_.isEmpty() ? QStringLiteral("This computer is on no network.")
                                                  : address_);
    lblPlayerQrCode_->ShowCode(address_);
    // An empty address leaves nothing to copy.
    cmdCopyLink_->setEnabled(!address_.isEmpty());
    QString note;
    if (link.hidden)
        note = QStringLiteral("Hidden from the players: the page shows nothing of this combatant.");
    // The line break is added only after the hidden note: a hidden combatant with sharing off gets
    // two lines, sharing off alone gets one with no blank line above.
    if (!link.sharing)
        note += (note.isEmpty() ? "" : "\n") +
                QStringLiteral("Sharing is off: View > Share with Players... turns it on.");
    lblPlayerNote_->setText(note);
    // A hidden label takes no room in the layout, so an empty note leaves no gap above the
    // buttons.
    lblPlayerNote_->setVisible(!note.isEmpty());
    // The texts and the note may have changed size, also after New Link, so the window is fitted
    // again.
    adjustSize();
}

}  // namespace vesk
