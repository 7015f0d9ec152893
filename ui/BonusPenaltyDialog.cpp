/*
 * Lets the user edit an amount and a number of rounds, with the EffectEntryForm as the keeper of
 * both texts. Run attaches the form, loads its texts into the boxes, runs the dialog and detaches
 * the form again. In between, every change in a box goes straight to the form, and OK asks the
 * form whether the dialog may close.
 */
#include "ui/BonusPenaltyDialog.h"

#include "actions/EffectEntryForm.h"
#include "ui/DialogSupport.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vesk {

namespace {

QLabel* Caption(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Holds what both boxes share; the caller adds the input filter, as the two boxes take different
// ones.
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
    // The text is passed on unparsed, so the form also receives an empty one. form_ is null
    // outside Run, hence the second test.
    connect(txtBonusPenalty_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!mirroring_ && form_ != nullptr) form_->SetAmount(text.toStdString());
    });
    connect(txtNumRounds_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!mirroring_ && form_ != nullptr) form_->SetRounds(text.toStdString());
    });
    // Without both texts OK says why and keeps the dialog, and what was typed, open.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (form_ != nullptr && form_->Ok()) accept();
    });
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

// The form must stay alive until this returns. Nothing is rolled back here on Cancel; the caller
// goes by the result.
bool BonusPenaltyDialog::Run(EffectEntryForm& form) {
    form_ = &form;
    setWindowTitle(Q(form.Caption()));
    {
        // Keeps the loading from being sent back to the form as typing. The inner block ends the
        // hold before the dialog runs; otherwise real typing would be ignored too.
        const auto hold = mirroring_.Raise();
        txtBonusPenalty_->setText(Q(form.Texts().amount));
        txtNumRounds_->setText(Q(form.Texts().rounds));
    }
    const bool ok = ExecDialog(*this);
    // Later text changes must not reach a form that may no longer exist.
    form_ = nullptr;
    return ok;
}

// Sets the focus on each showing, so a reused dialog starts in the amount box and not where it was
// left.
void BonusPenaltyDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    txtBonusPenalty_->setFocus();
}

}  // namespace vesk
