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

MassHealDialog::MassHealDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("frmMassHeal");
    setWindowTitle("Mass Heal");
    PrepareDialog(*this);

    fraHeal = new QGroupBox("Heal", this);
    fraHeal->setObjectName("fraHeal");
    chkHits = MakeCheckBox(fraHeal, "chkHits", "Lost Hit Points");
    chkBleed = MakeCheckBox(fraHeal, "chkBleed", "Bleeding");
    chkStunNoParries = MakeCheckBox(fraHeal, "chkStunNoParries", "Stun/No-Parries");
    chkStuns = MakeCheckBox(fraHeal, "chkStuns", "Stuns");
    chkLostInits = MakeCheckBox(fraHeal, "chkLostInits", "Lost Inits");
    chkMustParry = MakeCheckBox(fraHeal, "chkMustParry", "Must Parry");
    chkBonusPenalty = MakeCheckBox(fraHeal, "chkBonusPenalty", "Tmp Bonus/Pnlty");
    chkPenalty = MakeCheckBox(fraHeal, "chkPenalty", "Penalty");
    cmdAll = MakeButton(fraHeal, "cmdAll", "All");
    cmdNone = MakeButton(fraHeal, "cmdNone", "None");
    chkCapLoss = MakeCheckBox(this, "chkCapLoss", "Cap. Loss");
    chkSaves = MakeCheckBox(this, "chkSaves", "Saves");
    cmdOK = MakeButton(this, "cmdOK", "OK");
    cmdOK->setDefault(true);
    cmdCancel = MakeButton(this, "cmdCancel", "Cancel");

    connect(cmdAll, &QPushButton::clicked, this, [this] { SetHealFrameTicks(true); });
    connect(cmdNone, &QPushButton::clicked, this, [this] { SetHealFrameTicks(false); });
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* frame = new QGridLayout(fraHeal);
    int line = 0;
    for (QCheckBox* box : {chkHits, chkBleed, chkStunNoParries, chkStuns, chkLostInits, chkMustParry,
                           chkBonusPenalty, chkPenalty})
        frame->addWidget(box, line++, 0);
    frame->addWidget(cmdAll, 0, 1);
    frame->addWidget(cmdNone, 1, 1);
    frame->setColumnStretch(0, 1);

    auto* outside = new QHBoxLayout;
    outside->addWidget(chkCapLoss);
    outside->addWidget(chkSaves);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraHeal);
    layout->addLayout(outside);
    layout->addLayout(buttons);
}

void MassHealDialog::SetHealFrameTicks(bool ticked) {
    MassHealChoice choice = Choice();
    SetHealFrame(choice, ticked);
    SetChoice(choice);
}

void MassHealDialog::SetChoice(const MassHealChoice& choice) {
    chkHits->setChecked(choice.hits);
    chkBleed->setChecked(choice.bleed);
    chkStunNoParries->setChecked(choice.stunNoParries);
    chkStuns->setChecked(choice.stuns);
    chkLostInits->setChecked(choice.lostInits);
    chkMustParry->setChecked(choice.mustParry);
    chkBonusPenalty->setChecked(choice.bonusPenalty);
    chkPenalty->setChecked(choice.penalty);
    chkCapLoss->setChecked(choice.capLoss);
    chkSaves->setChecked(choice.saves);
}

MassHealChoice MassHealDialog::Choice() const {
    MassHealChoice choice;
    choice.hits = chkHits->isChecked();
    choice.bleed = chkBleed->isChecked();
    choice.stunNoParries = chkStunNoParries->isChecked();
    choice.stuns = chkStuns->isChecked();
    choice.lostInits = chkLostInits->isChecked();
    choice.mustParry = chkMustParry->isChecked();
    choice.bonusPenalty = chkBonusPenalty->isChecked();
    choice.penalty = chkPenalty->isChecked();
    choice.capLoss = chkCapLoss->isChecked();
    choice.saves = chkSaves->isChecked();
    return choice;
}

std::optional<MassHealChoice> MassHealDialog::Show() {
    SetChoice(MassHealChoice{});  // every showing starts fully ticked
    chkHits->setFocus();
    if (!ExecDialog(*this)) return std::nullopt;
    return Choice();
}

}  // namespace vesk
