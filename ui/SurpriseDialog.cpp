/*
 * Shows a SurpriseForm in a modal dialog and hands the user's picks back to it. Run lends the form
 * to the dialog for one showing; outside it form_ is null and the handlers do nothing. A pick goes
 * to the form first, and Mirror then redraws the widgets from the form, so the form stays the one
 * source of what is shown. The mirroring_ guard keeps signals raised by that redrawing from being
 * taken for picks.
 */
#include "ui/SurpriseDialog.h"

#include "actions/BeginEnd.h"
#include "ui/DialogSupport.h"
#include "ui/Mirror.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesk {

SurpriseDialog::SurpriseDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("frmSurprise");
    setWindowTitle("Surprise Combatants");
    PrepareDialog(*this);

    lisCombatants_ = new QListWidget(this);
    lisCombatants_->setObjectName("lisCombatants");
    lisCombatants_->setMinimumSize(Twips(*lisCombatants_, 2400), Twips(*lisCombatants_, 2600));

    auto* fraSurprise = new QGroupBox("Surprise:", this);
    fraSurprise->setObjectName("fraSurprise");
    lblName_ = new QLabel(fraSurprise);
    lblName_->setObjectName("lblName");
    lblName_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblName_->setMinimumWidth(Twips(*lblName_, 1800));
    auto* lblSurprise = new QLabel("Surprise", fraSurprise);
    cmbSurprise_ = new QComboBox(fraSurprise);
    cmbSurprise_->setObjectName("cmbSurprise");
    cmbSurprise_->setEditable(true);
    // A typed text must not become an item: the items have to match SurpriseChoices one for one,
    // because the handler uses the item's index in that list.
    cmbSurprise_->setInsertPolicy(QComboBox::NoInsert);
    // Completion would turn a typed "1" into 10 and pick it; only a pick from the list is stored.
    cmbSurprise_->setCompleter(nullptr);
    cmbSurprise_->setMinimumWidth(NumberBoxWidth(*cmbSurprise_));
    for (int surprise : SurpriseForm::SurpriseChoices()) cmbSurprise_->addItem(QString::number(surprise));
    lblSurprise->setBuddy(cmbSurprise_);
    auto* lblSaves = new QLabel("Saves", fraSurprise);
    cmbSaves_ = new QComboBox(fraSurprise);
    cmbSaves_->setObjectName("cmbSaves");
    for (int saves : SurpriseForm::SavesChoices()) cmbSaves_->addItem(QString::number(saves));
    lblSaves->setBuddy(cmbSaves_);

    cmdClearAll_ = new QPushButton("Clear All", this);
    cmdClearAll_->setObjectName("cmdClearAll");
    auto* cmdOK = new QPushButton("Begin", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    auto* cmdCancel = new QPushButton("Cancel Begin", this);
    cmdCancel->setObjectName("cmdCancel");
    for (QPushButton* button : {cmdClearAll_, cmdOK, cmdCancel})
        button->setMinimumWidth(Twips(*button, 1215));

    // This signal also comes when code changes the row, as Mirror does, hence the test of
    // mirroring_. Without it, a redraw would select in the form and start another redraw.
    connect(lisCombatants_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (mirroring_ || form_ == nullptr) return;
        form_->Select(row);
        Mirror();
    });
    // Only a pick from the list is stored; typing into the surprise box is not.
    connect(cmbSurprise_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (mirroring_ || form_ == nullptr || index < 0) return;
        // The index is used directly, so with index 2 the third entry of SurpriseChoices is
        // stored; the test above keeps a negative index from becoming a huge one in the cast.
        form_->PickSurprise(SurpriseForm::SurpriseChoices()[static_cast<std::size_t>(index)]);
        Mirror();
    });
    connect(cmbSaves_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (mirroring_ || form_ == nullptr || index < 0) return;
        form_->PickSaves(SurpriseForm::SavesChoices()[static_cast<std::size_t>(index)]);
        Mirror();
    });
    // Needs no test of mirroring_, since nothing in Mirror clicks this button.
    connect(cmdClearAll_, &QPushButton::clicked, this, [this] {
        if (form_ == nullptr) return;
        form_->ClearAll();
        Mirror();
    });
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* frame = new QGridLayout(fraSurprise);
    frame->addWidget(lblName_, 0, 0, 1, 2);
    frame->addWidget(lblSurprise, 1, 0);
    frame->addWidget(cmbSurprise_, 1, 1);
    frame->addWidget(lblSaves, 2, 0);
    frame->addWidget(cmbSaves_, 2, 1);
    frame->setRowStretch(3, 1);

    auto* side = new QVBoxLayout;
    side->addWidget(fraSurprise);
    side->addWidget(cmdClearAll_);
    side->addStretch();
    side->addWidget(cmdOK);
    side->addWidget(cmdCancel);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(lisCombatants_, 1);
    layout->addLayout(side);
}

// Redraws everything from the form, so form_ must be set; the callers check it or, as Run does,
// have just set it.
void SurpriseDialog::Mirror() {
    // The guard is held until the function returns, so it covers the signals of every step below.
    const auto hold = mirroring_.Raise();
    ShowLines(*lisCombatants_, form_->Entries());
    // Comes after the lines are filled in, because a row can be made current only once it exists.
    lisCombatants_->setCurrentRow(form_->Selected());
    lblName_->setText(Q(form_->NameText()));
    cmbSurprise_->setEditText(Q(form_->SurpriseText()));
    // A count of saves beyond the list (from a battle file) shows as no pick at all.
    cmbSaves_->setCurrentIndex(cmbSaves_->findText(Q(form_->SavesText())));
    // With nothing selected, Selected() is negative: the list then has no current row, and the
    // controls that act through the form are disabled.
    const bool any = form_->Selected() >= 0;
    for (QWidget* box : {static_cast<QWidget*>(cmbSurprise_), static_cast<QWidget*>(cmbSaves_),
                         static_cast<QWidget*>(cmdClearAll_)})
        box->setEnabled(any);
}

// Activate comes before Mirror, so the first drawing shows the form as activation leaves it.
// Neither closing button stores or takes back a pick here; the result only tells which way the
// dialog was closed.
bool SurpriseDialog::Run(SurpriseForm& form) {
    form_ = &form;
    form.Activate();
    Mirror();
    lisCombatants_->setFocus();
    const bool begun = ExecDialog(*this);
    // The form belongs to the caller and may be gone after this call, so the pointer is not kept.
    form_ = nullptr;
    return begun;
}

}  // namespace vesk
