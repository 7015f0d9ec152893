#include "ui/BonusPenaltyDialog.h"

#include "engine/Screen.h"
#include "ui/DialogSupport.h"
#include "ui/Mirror.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace vesk {

namespace {

QLabel* Caption(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit* NumberBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    FitNumberBox(*box, 855);
    UseSelectAllOnFocus(*box);
    return box;
}

}  // namespace

BonusPenaltyDialog::BonusPenaltyDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("frmBonusPenalty");
    PrepareDialog(*this);

    txtBonusPenalty_ = NumberBox(this, "txtBonusPenalty");
    UseSignedFilter(*txtBonusPenalty_);
    txtNumRounds_ = NumberBox(this, "txtNumRounds");
    UseDigitFilter(*txtNumRounds_);

    auto* cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    auto* cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    for (QPushButton* button : {cmdOK, cmdCancel}) button->setMinimumWidth(Twips(*button, 1095));
    connect(cmdOK, &QPushButton::clicked, this, &BonusPenaltyDialog::OnOK);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Caption(this, "lblBonusPenalty", "Bonus/Penalty"), 0, 0);
    grid->addWidget(txtBonusPenalty_, 0, 1);
    grid->addWidget(Caption(this, "lblNumRounds", "Number of Rounds"), 1, 0);
    grid->addWidget(txtNumRounds_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
}

std::optional<EffectEntryTexts> BonusPenaltyDialog::Run(const std::string& caption,
                                                        const EffectEntryTexts& start) {
    setWindowTitle(Q(caption));
    txtBonusPenalty_->setText(Q(start.amount));
    txtNumRounds_->setText(Q(start.rounds));
    if (!ExecDialog(*this)) return std::nullopt;
    return EffectEntryTexts{txtBonusPenalty_->text().toStdString(), txtNumRounds_->text().toStdString()};
}

void BonusPenaltyDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    txtBonusPenalty_->setFocus();
}

void BonusPenaltyDialog::OnOK() {
    if (!txtBonusPenalty_->text().isEmpty() && !txtNumRounds_->text().isEmpty()) {
        accept();
        return;
    }
    QMessageBox box(QMessageBox::Warning, Q(kTitle),
                    "You must enter both a bonus/penalty and a number of rounds.", QMessageBox::Ok, this);
    box.exec();
}

}  // namespace vesk
