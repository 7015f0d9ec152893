#include "ui/SurpriseDialog.h"

#include "actions/BeginEnd.h"
#include "ui/DialogSupport.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesk {

namespace {
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
}  // namespace

SurpriseDialog::SurpriseDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("frmSurprise");
    setWindowTitle("Surprise Combatants");
    PrepareDialog(*this);

    lisCombatants = new QListWidget(this);
    lisCombatants->setObjectName("lisCombatants");
    lisCombatants->setMinimumSize(Twips(*lisCombatants, 2400), Twips(*lisCombatants, 2600));

    fraSurprise = new QGroupBox("Surprise:", this);
    fraSurprise->setObjectName("fraSurprise");
    lblName = new QLabel(fraSurprise);
    lblName->setObjectName("lblName");
    lblName->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblName->setMinimumWidth(Twips(*lblName, 1800));
    lblSurprise = new QLabel("Surprise", fraSurprise);
    cmbSurprise = new QComboBox(fraSurprise);
    cmbSurprise->setObjectName("cmbSurprise");
    cmbSurprise->setEditable(true);
    cmbSurprise->setInsertPolicy(QComboBox::NoInsert);
    // Completion would turn a typed "1" into 10 and pick it; only a pick from the list is stored.
    cmbSurprise->setCompleter(nullptr);
    cmbSurprise->setMinimumWidth(NumberBoxWidth(*cmbSurprise));
    for (int surprise : SurpriseForm::SurpriseChoices()) cmbSurprise->addItem(QString::number(surprise));
    lblSurprise->setBuddy(cmbSurprise);
    lblSaves = new QLabel("Saves", fraSurprise);
    cmbSaves = new QComboBox(fraSurprise);
    cmbSaves->setObjectName("cmbSaves");
    for (int saves : SurpriseForm::SavesChoices()) cmbSaves->addItem(QString::number(saves));
    lblSaves->setBuddy(cmbSaves);

    cmdClearAll = new QPushButton("Clear All", this);
    cmdClearAll->setObjectName("cmdClearAll");
    cmdOK = new QPushButton("Begin", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton("Cancel Begin", this);
    cmdCancel->setObjectName("cmdCancel");
    for (QPushButton* button : {cmdClearAll, cmdOK, cmdCancel}) button->setMinimumWidth(Twips(*button, 1215));

    connect(lisCombatants, &QListWidget::currentRowChanged, this, [this](int row) {
        if (mirroring_ || form_ == nullptr) return;
        form_->Select(row);
        Mirror();
    });
    // Only a pick from the list is stored; typing into the surprise box is not.
    connect(cmbSurprise, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (mirroring_ || form_ == nullptr || index < 0) return;
        form_->PickSurprise(SurpriseForm::SurpriseChoices()[static_cast<std::size_t>(index)]);
        Mirror();
    });
    connect(cmbSaves, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (mirroring_ || form_ == nullptr || index < 0) return;
        form_->PickSaves(SurpriseForm::SavesChoices()[static_cast<std::size_t>(index)]);
        Mirror();
    });
    connect(cmdClearAll, &QPushButton::clicked, this, [this] {
        if (form_ == nullptr) return;
        form_->ClearAll();
        Mirror();
    });
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* frame = new QGridLayout(fraSurprise);
    frame->addWidget(lblName, 0, 0, 1, 2);
    frame->addWidget(lblSurprise, 1, 0);
    frame->addWidget(cmbSurprise, 1, 1);
    frame->addWidget(lblSaves, 2, 0);
    frame->addWidget(cmbSaves, 2, 1);
    frame->setRowStretch(3, 1);

    auto* side = new QVBoxLayout;
    side->addWidget(fraSurprise);
    side->addWidget(cmdClearAll);
    side->addStretch();
    side->addWidget(cmdOK);
    side->addWidget(cmdCancel);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(lisCombatants, 1);
    layout->addLayout(side);
}

void SurpriseDialog::Mirror() {
    mirroring_ = true;
    const auto& entries = form_->Entries();
    if (lisCombatants->count() != static_cast<int>(entries.size())) {
        lisCombatants->clear();
        for (const std::string& entry : entries) lisCombatants->addItem(Q(entry));
    } else {
        for (int i = 0; i < lisCombatants->count(); ++i)
            if (lisCombatants->item(i)->text() != Q(entries[static_cast<std::size_t>(i)]))
                lisCombatants->item(i)->setText(Q(entries[static_cast<std::size_t>(i)]));
    }
    lisCombatants->setCurrentRow(form_->Selected());
    lblName->setText(Q(form_->NameText()));
    cmbSurprise->setEditText(Q(form_->SurpriseText()));
    // A count of saves beyond the list (from a battle file) shows as no pick at all.
    cmbSaves->setCurrentIndex(cmbSaves->findText(Q(form_->SavesText())));
    const bool any = form_->Selected() >= 0;
    for (QWidget* box : {static_cast<QWidget*>(cmbSurprise), static_cast<QWidget*>(cmbSaves),
                         static_cast<QWidget*>(cmdClearAll)})
        box->setEnabled(any);
    mirroring_ = false;
}

bool SurpriseDialog::Show(SurpriseForm& form) {
    form_ = &form;
    form.Activate();
    Mirror();
    lisCombatants->setFocus();
    const bool begun = ExecDialog(*this);
    form_ = nullptr;
    return begun;
}

}  // namespace vesk
