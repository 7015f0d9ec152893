/*
 * Lets the user edit a list of events through a form object that holds the data and decides what
 * is enabled. Each handler passes one user action to the form and then calls Mirror, which
 * rewrites the controls from the form's state. The mirroring guard keeps those rewrites from being
 * taken for user actions. The form is attached only while Run is executing, so handlers check for
 * null first.
 */
#include "ui/EventsDialog.h"

#include "actions/Events.h"
#include "ui/DialogSupport.h"
#include "ui/Mirror.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesk {

EventsDialog::EventsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("frmEvents");
    setWindowTitle("Events");
    PrepareDialog(*this);

    lisEvents_ = new QListWidget(this);
    lisEvents_->setObjectName("lisEvents");
    lisEvents_->setMinimumSize(Twips(*lisEvents_, 4800), Twips(*lisEvents_, 2600));
    auto* lblPhase = new QLabel("Phase", this);
    lblPhase->setObjectName("lblPhase");
    txtPhase_ = new QLineEdit(this);
    txtPhase_->setObjectName("txtPhase");
    FitNumberBox(*txtPhase_, 855);
    UseDigitFilter(*txtPhase_);
    UseSelectAllOnFocus(*txtPhase_);
    lblPhase->setBuddy(txtPhase_);
    auto* lblDescription = new QLabel("Description", this);
    lblDescription->setObjectName("lblDescription");
    txtDescription_ = new QLineEdit(this);
    txtDescription_->setObjectName("txtDescription");
    UseSelectAllOnFocus(*txtDescription_);
    lblDescription->setBuddy(txtDescription_);

    cmdNew_ = new QPushButton("New", this);
    cmdNew_->setObjectName("cmdNew");
    // Enter in one of the boxes presses this button while it is enabled.
    cmdNew_->setDefault(true);
    cmdDelete_ = new QPushButton("Delete", this);
    cmdDelete_->setObjectName("cmdDelete");
    auto* cmdClose = new QPushButton("Close", this);
    cmdClose->setObjectName("cmdClose");
    for (QPushButton* button : {cmdNew_, cmdDelete_, cmdClose}) button->setMinimumWidth(Twips(*button, 1095));

    // The row is -1 when the list has no current item, as while it is being refilled; that is not
    // a choice to pass on.
    connect(lisEvents_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (mirroring_ || form_ == nullptr || row < 0) return;
        form_->Select(row);
        Mirror();
    });
    // textEdited reports the user's edits but not setText. Mirroring after each keystroke also
    // updates the list, whose lines come from the form.
    connect(txtDescription_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (mirroring_ || form_ == nullptr) return;
        form_->SetDescription(text.toStdString());
        Mirror();
    });
    connect(txtPhase_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (mirroring_ || form_ == nullptr) return;
        form_->SetPhase(text.toStdString());
        Mirror();
    });
    connect(cmdNew_, &QPushButton::clicked, this, [this] {
        if (form_ == nullptr) return;
        form_->New();
        // Mirror comes before the focus: until it has enabled the phase box for the new event,
        // that box could not take it.
        Mirror();
        txtPhase_->setFocus();
        txtPhase_->selectAll();
    });
    connect(cmdDelete_, &QPushButton::clicked, this, [this] {
        if (form_ == nullptr) return;
        form_->Delete();
        Mirror();
    });
    // Edits reached the form as they were made, so rejecting the dialog discards nothing, and Run
    // ignores the result.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* boxes = new QGridLayout;
    boxes->addWidget(lblPhase, 0, 0);
    boxes->addWidget(txtPhase_, 0, 1, Qt::AlignLeft);
    boxes->addWidget(lblDescription, 1, 0);
    boxes->addWidget(txtDescription_, 1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdNew_);
    buttons->addWidget(cmdDelete_);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* top = new QHBoxLayout;
    top->addWidget(lisEvents_, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(boxes);
}

// Needs form_ to be set. The lines go in before the row is selected, because a row can become
// current only once it exists.
void EventsDialog::Mirror() {
    const auto hold = mirroring_.Raise();
    ShowLines(*lisEvents_, form_->Entries());
    lisEvents_->setCurrentRow(form_->Selected());
    ShowText(*txtDescription_, Q(form_->DescriptionText()));
    ShowText(*txtPhase_, Q(form_->PhaseText()));
    UpdateEventControls();
}

void EventsDialog::UpdateEventControls() {
    cmdDelete_->setEnabled(form_->DeleteEnabled());
    cmdNew_->setEnabled(form_->NewEnabled());
    const bool boxes = form_->BoxesEnabled();
    for (QLineEdit* box : {txtPhase_, txtDescription_}) {
        box->setEnabled(boxes);
        // Without a selected event the boxes are painted grey, as a sign that there is nothing to edit.
        QPalette palette = box->palette();
        // Changes just the disabled colour group, so an enabled box keeps its usual background.
        palette.setColor(QPalette::Disabled, QPalette::Base, QColor(192, 192, 192));
        box->setPalette(palette);
    }
}

// The form must be attached before Mirror reads it, and activated first so that Mirror shows the
// state it starts from. ExecDialog returns only after the dialog closes; the pointer is then
// cleared, as the form belongs to the caller and may not outlive the call.
void EventsDialog::Run(EventsForm& form) {
    form_ = &form;
    form.Activate();
    Mirror();
    lisEvents_->setFocus();
    ExecDialog(*this);
    form_ = nullptr;
}

}  // namespace vesk
