/*
 * Asks which kinds of harm to heal, through ten tick boxes, and hands the answer back as a
 * MassHealChoice; the healing itself is left to the caller. The boxes are the only place the
 * answer lives: SetChoice writes a whole choice into them and Choice reads it back. Run resets
 * them, shows the dialog and reads them after OK, while the All and None buttons use the same pair
 * to change ticks as it stands open.
 */
#include "ui/MassHealDialog.h"

#include "actions/MassHeal.h"
#include "ui/DialogSupport.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesk {

namespace {
// The Qt parent owns the box and deletes it, so the raw pointers kept in the dialog need no
// cleanup.
QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const char* caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}
QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setMinimumWidth(Twips(*button, 1095));
    return button;
}
}  // namespace

// Eight boxes belong to the Heal frame; Cap. Loss and Saves are children of the dialog itself and
// stand below it. Tab visits widgets in the order they are made unless told otherwise, so moving
// these lines can change the keyboard order.
MassHealDialog::MassHealDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("frmMassHeal");
    setWindowTitle("Mass Heal");
    PrepareDialog(*this);

    auto* fraHeal = new QGroupBox("Heal", this);
    fraHeal->setObjectName("fraHeal");
    chkHits_ = MakeCheckBox(fraHeal, "chkHits", "Lost Hit Points");
    chkBleed_ = MakeCheckBox(fraHeal, "chkBleed", "Bleeding");
    chkStunNoParries_ = MakeCheckBox(fraHeal, "chkStunNoParries", "Stun/No-Parries");
    chkStuns_ = MakeCheckBox(fraHeal, "chkStuns", "Stuns");
    chkLostInits_ = MakeCheckBox(fraHeal, "chkLostInits", "Lost Inits");
    chkMustParry_ = MakeCheckBox(fraHeal, "chkMustParry", "Must Parry");
    chkBonusPenalty_ = MakeCheckBox(fraHeal, "chkBonusPenalty", "Tmp Bonus/Pnlty");
    chkPenalty_ = MakeCheckBox(fraHeal, "chkPenalty", "Penalty");
    auto* cmdAll = MakeButton(fraHeal, "cmdAll", "All");
    auto* cmdNone = MakeButton(fraHeal, "cmdNone", "None");
    chkCapLoss_ = MakeCheckBox(this, "chkCapLoss", "Cap. Loss");
    chkSaves_ = MakeCheckBox(this, "chkSaves", "Saves");
    auto* cmdOK = MakeButton(this, "cmdOK", "OK");
    // Lets Enter confirm the dialog while no other button has the focus.
    cmdOK->setDefault(true);
    auto* cmdCancel = MakeButton(this, "cmdCancel", "Cancel");

    // All and None only change ticks; the dialog stays open until OK or Cancel ends it.
    connect(cmdAll, &QPushButton::clicked, this, [this] { SetHealFrameTicks(true); });
    connect(cmdNone, &QPushButton::clicked, this, [this] { SetHealFrameTicks(false); });
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* frame = new QGridLayout(fraHeal);
    int line = 0;
    // The eight boxes fill rows 0 to 7 of the left column, in the order listed, with All and None
    // beside rows 0 and 1.
    for (QCheckBox* box : {chkHits_, chkBleed_, chkStunNoParries_, chkStuns_, chkLostInits_, chkMustParry_,
                           chkBonusPenalty_, chkPenalty_})
        frame->addWidget(box, line++, 0);
    frame->addWidget(cmdAll, 0, 1);
    frame->addWidget(cmdNone, 1, 1);
    frame->setColumnStretch(0, 1);

    // Both rows are made without a parent; addLayout below hands them to the dialog's layout,
    // which then owns them.
    auto* outside = new QHBoxLayout;
    outside->addWidget(chkCapLoss_);
    outside->addWidget(chkSaves_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraHeal);
    layout->addLayout(outside);
    layout->addLayout(buttons);
}

// Works on a copy of all ten ticks, so a box whose field SetHealFrame leaves alone gets its own
// state written back.
void MassHealDialog::SetHealFrameTicks(bool ticked) {
    MassHealChoice choice = Choice();
    SetHealFrame(choice, ticked);
    SetChoice(choice);
}

// Keep this in step with Choice: a field written here but not read there would fall back to its
// default whenever All or None is pressed.
void MassHealDialog::SetChoice(const MassHealChoice& choice) {
    chkHits_->setChecked(choice.hits);
    chkBleed_->setChecked(choice.bleed);
    chkStunNoParries_->setChecked(choice.stunNoParries);
    chkStuns_->setChecked(choice.stuns);
    chkLostInits_->setChecked(choice.lostInits);
    chkMustParry_->setChecked(choice.mustParry);
    chkBonusPenalty_->setChecked(choice.bonusPenalty);
    chkPenalty_->setChecked(choice.penalty);
    chkCapLoss_->setChecked(choice.capLoss);
    chkSaves_->setChecked(choice.saves);
}

MassHealChoice MassHealDialog::Choice() const {
    MassHealChoice choice;
    choice.hits = chkHits_->isChecked();
    choice.bleed = chkBleed_->isChecked();
    choice.stunNoParries = chkStunNoParries_->isChecked();
    choice.stuns = chkStuns_->isChecked();
    choice.lostInits = chkLostInits_->isChecked();
    choice.mustParry = chkMustParry_->isChecked();
    choice.bonusPenalty = chkBonusPenalty_->isChecked();
    choice.penalty = chkPenalty_->isChecked();
    choice.capLoss = chkCapLoss_->isChecked();
    choice.saves = chkSaves_->isChecked();
    return choice;
}

std::optional<MassHealChoice> MassHealDialog::Run() {
    SetChoice(MassHealChoice{});  // every showing starts fully ticked
    // Set at each showing, since a dialog shown again could otherwise keep the focus where it was
    // last.
    chkHits_->setFocus();
    // After Cancel the changed ticks stay in the boxes, but they are never returned and the next
    // Run overwrites them.
    if (!ExecDialog(*this)) return std::nullopt;
    return Choice();
}

}  // namespace vesk
