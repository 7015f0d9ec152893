#include "ui/InterruptDialog.h"

#include "actions/Interrupt.h"
#include "ui/DialogSupport.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesk {

namespace {
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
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

    lisCombatants = new QListWidget(this);
    lisCombatants->setObjectName("lisCombatants");
    lisCombatants->setMinimumSize(Twips(*lisCombatants, 2400), Twips(*lisCombatants, 2000));
    lblName = MakeValueLabel(this, "lblName");
    lblSaves = MakeValueLabel(this, "lblSaves");
    lblNextAction = MakeValueLabel(this, "lblNextAction");
    txtWhen = new QLineEdit(this);
    txtWhen->setObjectName("txtWhen");
    FitNumberBox(*txtWhen, 855);
    UseDigitFilter(*txtWhen);
    UseSelectAllOnFocus(*txtWhen);
    cmdOK = new QPushButton("Interrupt", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    for (QPushButton* button : {cmdOK, cmdCancel}) button->setMinimumWidth(Twips(*button, 1095));

    connect(lisCombatants, &QListWidget::currentRowChanged, this, [this](int row) {
        if (mirroring_ || form_ == nullptr) return;
        form_->Select(row);
        ShowSelected();
    });
    connect(txtWhen, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (form_ != nullptr) form_->SetPhaseText(text.toStdString());
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (form_ != nullptr && form_->Accept()) accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* details = new QGridLayout;
    int line = 0;
    for (auto [caption, value] : {std::pair{"Name:", lblName}, std::pair{"Saves:", lblSaves},
                                  std::pair{"Next Action:", lblNextAction}}) {
        details->addWidget(new QLabel(caption, this), line, 0);
        details->addWidget(value, line++, 1);
    }
    auto* when = new QLabel("Interrupt on phase:", this);
    when->setBuddy(txtWhen);
    details->addWidget(when, line, 0);
    details->addWidget(txtWhen, line++, 1, Qt::AlignLeft);
    details->setRowStretch(line, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    auto* right = new QVBoxLayout;
    right->addLayout(details);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(lisCombatants, 1);
    layout->addLayout(right);
}

void InterruptDialog::ShowSelected() {
    lblName->setText(Q(form_->NameText()));
    lblSaves->setText(Q(form_->SavesText()));
    lblNextAction->setText(Q(form_->NextActionText()));
}

bool InterruptDialog::Show(InterruptForm& form) {
    form_ = &form;
    form.Activate();
    mirroring_ = true;
    lisCombatants->clear();
    const std::vector<std::string> names = form.Names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto* item = new QListWidgetItem(Q(names[i]), lisCombatants);
        item->setData(Qt::UserRole, form.Rows()[i]);  // the combatant's table row
    }
    lisCombatants->setCurrentRow(form.Selected());
    mirroring_ = false;
    ShowSelected();
    txtWhen->setText(Q(form.PhaseText()));
    lisCombatants->setFocus();
    const bool accepted = ExecDialog(*this);
    form_ = nullptr;
    return accepted;
}

}  // namespace vesk
