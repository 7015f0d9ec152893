#include "ui/EventsDialog.h"

#include "actions/Events.h"
#include "ui/DialogSupport.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesk {

namespace {
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
void SetTextKeepingCaret(QLineEdit& box, const QString& text) {
    if (box.text() != text) box.setText(text);
}
}  // namespace

EventsDialog::EventsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("frmEvents");
    setWindowTitle("Events");
    PrepareDialog(*this);

    lisEvents = new QListWidget(this);
    lisEvents->setObjectName("lisEvents");
    lisEvents->setMinimumSize(Twips(*lisEvents, 4800), Twips(*lisEvents, 2600));
    lblPhase = new QLabel("Phase", this);
    lblPhase->setObjectName("lblPhase");
    txtPhase = new QLineEdit(this);
    txtPhase->setObjectName("txtPhase");
    FitNumberBox(*txtPhase, 855);
    UseDigitFilter(*txtPhase);
    UseSelectAllOnFocus(*txtPhase);
    lblPhase->setBuddy(txtPhase);
    lblDescription = new QLabel("Description", this);
    lblDescription->setObjectName("lblDescription");
    txtDescription = new QLineEdit(this);
    txtDescription->setObjectName("txtDescription");
    UseSelectAllOnFocus(*txtDescription);
    lblDescription->setBuddy(txtDescription);

    cmdNew = new QPushButton("New", this);
    cmdNew->setObjectName("cmdNew");
    cmdNew->setDefault(true);
    cmdDelete = new QPushButton("Delete", this);
    cmdDelete->setObjectName("cmdDelete");
    cmdClose = new QPushButton("Close", this);
    cmdClose->setObjectName("cmdClose");
    for (QPushButton* button : {cmdNew, cmdDelete, cmdClose}) button->setMinimumWidth(Twips(*button, 1095));

    connect(lisEvents, &QListWidget::currentRowChanged, this, [this](int row) {
        if (mirroring_ || form_ == nullptr || row < 0) return;
        form_->Select(row);
        Mirror();
    });
    connect(txtDescription, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (mirroring_ || form_ == nullptr) return;
        form_->SetDescription(text.toStdString());
        Mirror();
    });
    connect(txtPhase, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (mirroring_ || form_ == nullptr) return;
        form_->SetPhase(text.toStdString());
        Mirror();
    });
    connect(cmdNew, &QPushButton::clicked, this, [this] {
        if (form_ == nullptr) return;
        form_->New();
        Mirror();
        txtPhase->setFocus();
        txtPhase->selectAll();
    });
    connect(cmdDelete, &QPushButton::clicked, this, [this] {
        if (form_ == nullptr) return;
        form_->Delete();
        Mirror();
    });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* boxes = new QGridLayout;
    boxes->addWidget(lblPhase, 0, 0);
    boxes->addWidget(txtPhase, 0, 1, Qt::AlignLeft);
    boxes->addWidget(lblDescription, 1, 0);
    boxes->addWidget(txtDescription, 1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdNew);
    buttons->addWidget(cmdDelete);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* top = new QHBoxLayout;
    top->addWidget(lisEvents, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(boxes);
}

void EventsDialog::Mirror() {
    mirroring_ = true;
    const auto& entries = form_->Entries();
    if (lisEvents->count() != static_cast<int>(entries.size())) {
        lisEvents->clear();
        for (const std::string& entry : entries) lisEvents->addItem(Q(entry));
    } else {
        for (int i = 0; i < lisEvents->count(); ++i) {
            const QString text = Q(entries[static_cast<std::size_t>(i)]);
            if (lisEvents->item(i)->text() != text) lisEvents->item(i)->setText(text);
        }
    }
    lisEvents->setCurrentRow(form_->Selected());
    SetTextKeepingCaret(*txtDescription, Q(form_->DescriptionText()));
    SetTextKeepingCaret(*txtPhase, Q(form_->PhaseText()));
    UpdateEventControls();
    mirroring_ = false;
}

void EventsDialog::UpdateEventControls() {
    cmdDelete->setEnabled(form_->DeleteEnabled());
    cmdNew->setEnabled(form_->NewEnabled());
    const bool boxes = form_->BoxesEnabled();
    for (QLineEdit* box : {txtPhase, txtDescription}) {
        box->setEnabled(boxes);
        // Without a selected event the boxes are painted grey, as a sign that there is nothing to edit.
        QPalette palette = box->palette();
        palette.setColor(QPalette::Disabled, QPalette::Base, QColor(192, 192, 192));
        box->setPalette(palette);
    }
}

void EventsDialog::Show(EventsForm& form) {
    form_ = &form;
    form.Activate();
    Mirror();
    lisEvents->setFocus();
    ExecDialog(*this);
    form_ = nullptr;
}

}  // namespace vesk
