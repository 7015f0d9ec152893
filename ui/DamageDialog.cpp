/*
 * Lets the user fill in a DamageForm through a modal dialog: a target combatant and thirteen
 * number boxes. The constructor builds the widgets once, and each Run lends the dialog a form,
 * copies its state into the widgets through Mirror and lets go of it at the end. In between, each
 * edit goes straight to the form, so OK reads nothing back from the widgets. The handlers pass
 * nothing on while Mirror is filling the widgets or while no form is attached.
 */
#include "ui/DamageDialog.h"

#include "ui/DialogSupport.h"
#include "ui/Mirror.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesk {

namespace {
QLabel* Caption(QWidget* parent, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}
}  // namespace

DamageDialog::DamageDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDamage"));
    setWindowTitle(QStringLiteral("Damage"));
    PrepareDialog(*this);

    cmbCombatants_ = new QComboBox(this);
    cmbCombatants_->setObjectName(QStringLiteral("cmbCombatants"));
    cmbCombatants_->setMinimumWidth(Twips(*this, 2400));
    // currentIndexChanged also fires when code changes the index, as Mirror does, so without the
    // mirroring check showing the form would choose a target in it.
    connect(cmbCombatants_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!mirroring_ && form_ != nullptr) form_->ChooseTarget(index);
    });
    auto* against = new QHBoxLayout;
    against->addWidget(new QLabel(QStringLiteral("Against:"), this));
    against->addWidget(cmbCombatants_, 1);

    auto* left = new QGridLayout;
    struct Single {
        DamageBox box;
        const char* caption;
        const char* name;
    };
    // The rows are counted as they are added: six boxes take rows 0 to 5, and the stretch then
    // goes to row 6, which takes the spare height and keeps the boxes together at the top.
    int line = 0;
    for (const Single& s :
         {Single{DamageBox::Hits, "Hits", "txtHits"},
          Single{DamageBox::BonusHits, "Bonus Hits", "txtBonusHits"},
          Single{DamageBox::Bleeding, "Bleeding", "txtBleed"}, Single{DamageBox::Stuns, "Stuns", "txtStuns"},
          Single{DamageBox::StunNoParries, "Stun/No-Parries", "txtStunNoParries"},
          Single{DamageBox::LostInits, "Lost Inits", "txtLostInits"}}) {
        left->addWidget(Caption(this, s.caption), line, 0);
        left->addWidget(MakeBox(s.box, s.name, false), line, 1);
        ++line;
    }
    left->setRowStretch(line, 1);

    auto* right = new QGridLayout;
    right->addWidget(new QLabel(QStringLiteral("rounds"), this), 0, 1, Qt::AlignHCenter);
    right->addWidget(new QLabel(QStringLiteral("bonus/penalty"), this), 0, 3, Qt::AlignHCenter);
    struct Pair {
        const char* caption;
        DamageBox rounds;
        const char* roundsName;
        DamageBox amount;
        const char* amountName;
    };
    // Row 0 holds the two headings, so the pairs take rows 1 and 2, the lone penalty row 3 and the
    // attacker row 4, with the stretch in row 5.
    line = 1;
    for (const Pair& p : {Pair{"Must Parry", DamageBox::MustParryRounds, "txtMPRounds",
                               DamageBox::MustParryAmount, "txtMPAmount"},
                          Pair{"Tmp Bonus/Pnlty", DamageBox::TmpRounds, "txtBPRounds", DamageBox::TmpAmount,
                               "txtBPAmount"}}) {
        right->addWidget(Caption(this, p.caption), line, 0);
        right->addWidget(MakeBox(p.rounds, p.roundsName, true), line, 1);
        right->addWidget(new QLabel(QStringLiteral("rnds at"), this), line, 2);
        right->addWidget(MakeBox(p.amount, p.amountName, false), line, 3);
        ++line;
    }
    right->addWidget(Caption(this, "Bonus/Penalty"), line, 0);
    right->addWidget(MakeBox(DamageBox::Penalty, "txtPenalty", false), line, 3);
    ++line;
    right->addWidget(Caption(this, "Attacker Bonus"), line, 0);
    right->addWidget(MakeBox(DamageBox::AttackerRounds, "txtAttackerRounds", true), line, 1);
    right->addWidget(new QLabel(QStringLiteral("rnds at"), this), line, 2);
    right->addWidget(MakeBox(DamageBox::AttackerAmount, "txtAttackerAmount", false), line, 3);
    right->setRowStretch(line + 1, 1);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addSpacing(Twips(*this, 360));
    columns->addLayout(right);

    auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    auto* cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Push buttons in a dialog are auto-default, so Cancel would take the Enter key whenever it
    // had the focus. With this off, Enter there still presses OK.
    cmdCancel->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // Without a target OK says why and keeps the dialog, and what was typed, open.
        if (form_ != nullptr && form_->Ok()) accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &DamageDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(against);
    layout->addLayout(columns);
    layout->addLayout(buttons);
}

// Creates the box and records it under its DamageBox value, which is how Run and Mirror find it
// later. Round counts are made with the digit filter, the other boxes with the signed one.
QLineEdit* DamageDialog::MakeBox(DamageBox which, const char* name, bool digitsOnly) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    FitNumberBox(*box, 735);
    if (digitsOnly)
        UseDigitFilter(*box);
    else
        UseSignedFilter(*box);
    UseSelectAllOnFocus(*box);
    connect(box, &QLineEdit::textEdited, this, [this, which](const QString& text) {
        if (!mirroring_ && form_ != nullptr) form_->SetText(which, text.toStdString());
    });
    Box(which) = box;
    return box;
}

// The form is borrowed for this call only. It must be attached before Mirror, which uses form_
// unchecked, and activated first so that the boxes show the state Activate leaves. True means the
// dialog was accepted and the form does not count as cancelled.
bool DamageDialog::Run(DamageForm& form) {
    form_ = &form;
    form.Activate();
    Mirror();
    Box(DamageBox::Hits)->setFocus();
    const bool ok = ExecDialog(*this);
    form_ = nullptr;
    return ok && !form.Cancelled();
}

// Escape and closing the window arrive here as well as the Cancel button, so the form is told in
// each case.
void DamageDialog::reject() {
    if (form_ != nullptr) form_->Cancel();
    QDialog::reject();
}

void DamageDialog::Mirror() {
    const auto hold = mirroring_.Raise();
    QStringList names;
    for (const std::string& name : form_->Names()) names << Q(name);
    ShowItems(*cmbCombatants_, names);
    // The position refers to the list just filled, so the names must be in place first.
    cmbCombatants_->setCurrentIndex(form_->TargetPosition());
    // Walks the enum by number, so its values must run from 0 without gaps, and a new one needs a
    // MakeBox call in the constructor, or Box would give no widget here.
    for (int i = 0; i < kDamageBoxCount; ++i) {
        const auto which = static_cast<DamageBox>(i);
        ShowText(*Box(which), Q(form_->Text(which)));
    }
    // A disabled attacker row is greyed so that nobody expects a bonus to reach anyone.
    const bool attacker = form_->AttackerEnabled();
    for (DamageBox which : {DamageBox::AttackerRounds, DamageBox::AttackerAmount}) {
        Box(which)->setEnabled(attacker);
        // The empty style sheet takes away the grey that an earlier run may have left.
        Box(which)->setStyleSheet(attacker ? QString()
                                           : QStringLiteral("QLineEdit { background: rgb(192, 192, 192); }"));
    }
}

}  // namespace vesk
