/*
 * Builds the sharing dialog and keeps its widgets in step with a Sharing object, which holds the
 * actual state. The tick box, the New Links button and the screensChanged signal lead to
 * ShowState, which reads that state back and redraws from it. A failure travels as text in
 * problem_, which TurnOn sets before it calls ShowState. Sharing is held by reference, so it has
 * to outlive the dialog.
 */
#include "ui/ShareDialog.h"

#include "share/Sharing.h"
#include "storage/Settings.h"
#include "ui/DialogSupport.h"
#include "ui/Mirror.h"
#include "ui/QrLabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesk {

// newLinks is called later without a check, so it has to hold a callable; an empty std::function
// would throw at the first press of New Links. The state-dependent texts are left to ShowState,
// which Run calls before the dialog appears.
ShareDialog::ShareDialog(Sharing& sharing, std::function<bool()> newLinks, QWidget* parent)
    : QDialog(parent), sharing_(sharing), newLinks_(std::move(newLinks)) {
    setObjectName("frmShare");
    setWindowTitle("Share with Players");
    PrepareDialog(*this);

    chkShare_ = new QCheckBox("&Share the battle with the players' own screens", this);
    chkShare_->setObjectName("chkShare");
    auto* lblAddressLabel = new QLabel("Address:", this);
    lblAddress_ = new QLabel(this);
    lblAddress_->setObjectName("lblAddress");
    // Plain text keeps a character such as < in the address from being taken for markup.
    lblAddress_->setTextFormat(Qt::PlainText);
    lblAddress_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblAddress_->setMinimumWidth(Twips(*lblAddress_, 6000));
    cmdCopy_ = new QPushButton("&Copy", this);
    cmdCopy_->setObjectName("cmdCopy");
    lblQrCode_ = new QrLabel("lblQrCode", this);
    auto* lblPortLabel = new QLabel("&Port:", this);
    txtPort_ = new QLineEdit(this);
    txtPort_->setObjectName("txtPort");
    txtPort_->setMaxLength(5);
    FitNumberBox(*txtPort_, 700);
    UseDigitFilter(*txtPort_);
    UseSelectAllOnFocus(*txtPort_);
    lblPortLabel->setBuddy(txtPort_);
    lblScreens_ = new QLabel(this);
    lblScreens_->setObjectName("lblScreens");
    lblShareProblem_ = new QLabel(this);
    lblShareProblem_->setObjectName("lblShareProblem");
    lblShareProblem_->setTextFormat(Qt::PlainText);
    lblShareProblem_->setWordWrap(true);
    lblShareProblem_->setStyleSheet("color: #b00000;");
    cmdNewLinks_ = new QPushButton("&New Links", this);
    cmdNewLinks_->setObjectName("cmdNewLinks");
    auto* cmdClose = new QPushButton("Close", this);
    cmdClose->setObjectName("cmdClose");
    for (QPushButton* button : {cmdCopy_, cmdNewLinks_, cmdClose})
        button->setMinimumWidth(Twips(*button, 1095));

    // Unlike toggled, clicked is not emitted by setChecked, so ShowState can correct the tick
    // without coming back into TurnOn.
    connect(chkShare_, &QCheckBox::clicked, this, &ShareDialog::TurnOn);
    connect(cmdCopy_, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(QString::fromStdString(sharing_.CommonAddress())); });
    connect(cmdNewLinks_, &QPushButton::clicked, this, &ShareDialog::NewLinks);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(&sharing_, &Sharing::screensChanged, this, &ShareDialog::ShowState);

    auto* grid = new QGridLayout;
    grid->addWidget(lblAddressLabel, 0, 0);
    grid->addWidget(lblAddress_, 0, 1);
    grid->addWidget(cmdCopy_, 0, 2);
    grid->addWidget(lblPortLabel, 1, 0);
    auto* port = new QHBoxLayout;
    port->addWidget(txtPort_);
    port->addStretch();
    grid->addLayout(port, 1, 1);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdNewLinks_);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chkShare_);
    layout->addLayout(grid);
    layout->addWidget(lblQrCode_, 0, Qt::AlignHCenter);
    layout->addWidget(lblScreens_);
    layout->addWidget(lblShareProblem_);
    layout->addLayout(buttons);
}

// The dialog object can be shown again, so the problem of an earlier showing is cleared first. The
// port is filled in here because ShowState leaves that box alone while sharing is off.
void ShareDialog::Run() {
    problem_.clear();
    txtPort_->setText(QString::number(sharing_.Port()));
    ShowState();
    chkShare_->setFocus();
    ExecDialog(*this);
}

// The click has already changed the tick when this runs. If the port does not parse, sharing_ is
// not touched, and ShowState takes the tick back because On() is still false.
void ShareDialog::TurnOn(bool on) {
    problem_.clear();
    if (!on) {
        sharing_.TurnOff();
    } else if (const std::optional<int> port = ParsePort(txtPort_->text().toStdString()); !port) {
        problem_ = "The port is a number from 1 to 65535.";
    } else {
        problem_ = Q(sharing_.TurnOn(*port));
    }
    ShowState();
}

// Declining in newLinks_ leaves the common token as it was, so a single answer decides for the
// players' links and the common one together.
void ShareDialog::NewLinks() {
    if (!newLinks_()) return;
    sharing_.RenewCommonToken();
    ShowState();
}

void ShareDialog::ShowState() {
    const bool on = sharing_.On();
    chkShare_->setChecked(on);
    txtPort_->setEnabled(!on);
    // While sharing is off the typed text stays, so a refused port can be corrected instead of
    // typed anew.
    if (on) txtPort_->setText(QString::number(sharing_.Port()));
    const QString address = on ? Q(sharing_.CommonAddress()) : QString();
    lblAddress_->setText(on ? address : QStringLiteral("Sharing is off."));
    lblQrCode_->ShowCode(address);
    cmdCopy_->setEnabled(on);
    const int screens = sharing_.Screens();
    lblScreens_->setText(on ? QStringLiteral("Screens connected: %1").arg(screens) : QString());
    lblShareProblem_->setText(problem_);
    lblShareProblem_->setVisible(!problem_.isEmpty());
    // Runs last, since the problem label and the address change the room the dialog needs.
    adjustSize();
}

}  // namespace vesk
