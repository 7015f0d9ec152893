/*
 * Lets the user pick a combatant and a phase in a modal dialog while the form holds the state and
 * makes the decisions. Signals of the list and the text box write to the form, and ShowSelected
 * reads the form's texts back into the labels. Run lends the form through form_, fills the widgets
 * from it and clears the pointer once the dialog has closed.
 */
#include "ui/InterruptDialog.h"

#include "actions/Interrupt.h"
#include "ui/DialogSupport.h"
#include "ui/Mirror.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesk {

namespace {
QLabel* MakeValueLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(Twips(*label, 1500));
    return label;
}
}  // namespace

InterruptDialog::InterruptDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("frmInterrupt");
    setWindowTitle("Select the Interrupter");
    PrepareDialog(*this);

    lisCombatants_ = new QListWidget(this);
    lisCombatants_->setObjectName("lisCombatants");
    lisCombatants_->setMinimumSize(Twips(*lisCombatants_, 2400), Twips(*lisCombatants_, 2000));
    lblName_ = MakeValueLabel(this, "lblName");
    lblSaves_ = MakeValueLabel(this, "lblSaves");
    lblNextAction_ = MakeValueLabel(this, "lblNextAction");
    txtWhen_ = new QLineEdit(this);
    txtWhen_->setObjectName("txtWhen");
    FitNumberBox(*txtWhen_, 855);
    UseDigitFilter(*txtWhen_);
    UseSelectAllOnFocus(*txtWhen_);
    auto* cmdOK = new QPushButton("Interrupt", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    auto* cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    for (QPushButton* button : {cmdOK, cmdCancel}) button->setMinimumWidth(Twips(*button, 1095));

    connect(lisCombatants_, &QListWidget::currentRowChanged, this, [this](int row) {
        // While Run refills the list, clear() and setCurrentRow can emit this signal too;
        // mirroring_ keeps those changes from reaching Select.
        if (mirroring_ || form_ == nullptr) return;
        form_->Select(row);
        ShowSelected();
    });
    connect(txtWhen_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (form_ != nullptr) form_->SetPhaseText(text.toStdString());
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // A false Accept() leaves the dialog open, so the phase can be changed and tried again.
        if (form_ != nullptr && form_->Accept()) accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* details = new QGridLayout;
    int line = 0;
    for (auto [caption, value] : {std::pair{"Name:", lblName_}, std::pair{"Saves:", lblSaves_},
                                  std::pair{"Next Action:", lblNextAction_}}) {
        details->addWidget(new QLabel(caption, this), line, 0);
        details->addWidget(value, line++, 1);
    }
    auto* when = new QLabel("Interrupt on phase:", this);
    when->setBuddy(txtWhen_);
    details->addWidget(when, line, 0);
    details->addWidget(txtWhen_, line++, 1, Qt::AlignLeft);
    // The three values take rows 0 to 2 and the phase box row 3, so line is 4 here: an empty row
    // that takes the spare height and keeps the others together at the top.
    details->setRowStretch(line, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    auto* right = new QVBoxLayout;
    right->addLayout(details);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(lisCombatants_, 1);
    layout->addLayout(right);
}

void InterruptDialog::ShowSelected() {
    lblName_->setText(Q(form_->NameText()));
    lblSaves_->setText(Q(form_->SavesText()));
    lblNextAction_->setText(Q(form_->NextActionText()));
}

bool InterruptDialog::Run(InterruptForm& form) {
    form_ = &form;
    form.Activate();
    {
        const auto hold = mirroring_.Raise();
        lisCombatants_->clear();
        const std::vector<std::string> names = form.Names();
        for (std::size_t i = 0; i < names.size(); ++i) {
            auto* item = new QListWidgetItem(Q(names[i]), lisCombatants_);
            // Names() and Rows() run in parallel: entry i of both belongs to the same combatant,
            // so Rows() must be no shorter than Names().
            item->setData(Qt::UserRole, form.Rows()[i]);  // the combatant's table row
        }
        lisCombatants_->setCurrentRow(form.Selected());
    }
    // The row handler was held off during the fill, so the labels need this call to show the
    // form's selection.
    ShowSelected();
    // Unlike the list, the box is not guarded: a changed text goes straight back to SetPhaseText,
    // as form_ is already set.
    txtWhen_->setText(Q(form.PhaseText()));
    lisCombatants_->setFocus();
    const bool accepted = ExecDialog(*this);
    form_ = nullptr;
    return accepted;
}

}  // namespace vesk
