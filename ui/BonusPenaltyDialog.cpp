#include "ui/BonusPenaltyDialog.h"

#include "engine/Screen.h"

#include "ui/DialogSupport.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace vesk {

EffectEntryDialog::EffectEntryDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("frmBonusPenalty");
    PrepareDialog(*this);

    lblBonusPenalty = new QLabel("Bonus/Penalty", this);
    lblBonusPenalty->setObjectName("lblBonusPenalty");
    lblBonusPenalty->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtBonusPenalty = new QLineEdit(this);
    txtBonusPenalty->setObjectName("txtBonusPenalty");
    FitNumberBox(*txtBonusPenalty, 855);
    UseSignedFilter(*txtBonusPenalty);
    UseSelectAllOnFocus(*txtBonusPenalty);
    lblNumRounds = new QLabel("Number of Rounds", this);
    lblNumRounds->setObjectName("lblNumRounds");
    lblNumRounds->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtNumRounds = new QLineEdit(this);
    txtNumRounds->setObjectName("txtNumRounds");
    FitNumberBox(*txtNumRounds, 855);
    UseDigitFilter(*txtNumRounds);
    UseSelectAllOnFocus(*txtNumRounds);

    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    for (QPushButton* button : {cmdOK, cmdCancel}) button->setMinimumWidth(Twips(*button, 1095));
    connect(cmdOK, &QPushButton::clicked, this, &EffectEntryDialog::OnOK);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblBonusPenalty, 0, 0);
    grid->addWidget(txtBonusPenalty, 0, 1);
    grid->addWidget(lblNumRounds, 1, 0);
    grid->addWidget(txtNumRounds, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
}

void EffectEntryDialog::SetTexts(const EffectEntryTexts& texts) {
    txtBonusPenalty->setText(QString::fromStdString(texts.amount));
    txtNumRounds->setText(QString::fromStdString(texts.rounds));
}

EffectEntryTexts EffectEntryDialog::Texts() const {
    return {txtBonusPenalty->text().toStdString(), txtNumRounds->text().toStdString()};
}

void EffectEntryDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    txtBonusPenalty->setFocus();
}

void EffectEntryDialog::OnOK() {
    if (!txtBonusPenalty->text().isEmpty() && !txtNumRounds->text().isEmpty()) {
        accept();
        return;
    }
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(kTitle),
                    "You must enter both a bonus/penalty and a number of rounds.", QMessageBox::Ok, this);
    box.exec();
}

}  // namespace vesk
