/*
 * Connects the movement boxes of a dialog to a MoveForm that the caller owns. Run points form_ at
 * that form, fills the widgets from it and blocks in ExecDialog until the user finishes. Meanwhile
 * each text change is written straight back into the form as a string, and the buttons ask the
 * form to save or to accept. form_ is null outside Run, which makes the handlers do nothing then.
 * A separate event filter guards what can be typed as a pace.
 */
#include "ui/MoveDialog.h"

#include "actions/Movement.h"
#include "ui/DialogSupport.h"
#include "ui/Mirror.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesk {

namespace {
// The parent owns the box, so nothing here deletes it. Callers add the key filter themselves,
// because MV and Distance take the digit filter while MN takes the signed one.
QLineEdit* MakeBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    FitNumberBox(*box, 855);
    UseSelectAllOnFocus(*box);
    return box;
}
QLabel* MakeLabel(QWidget* parent, const char* caption, QWidget* buddy) {
    auto* label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}
}  // namespace

MoveDialog::MoveDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("frmMove");
    PrepareDialog(*this);

    auto* fraCombatant = new QGroupBox("Combatant:", this);
    fraCombatant->setObjectName("fraCombatant");
    txtMV_ = MakeBox(fraCombatant, "txtMV");
    UseDigitFilter(*txtMV_);
    txtMN_ = MakeBox(fraCombatant, "txtMN");
    UseSignedFilter(*txtMN_);
    auto* cmdSaveChanges = new QPushButton("Save Changes", fraCombatant);
    cmdSaveChanges->setObjectName("cmdSaveChanges");

    auto* fraMovement = new QGroupBox("Movement:", this);
    fraMovement->setObjectName("fraMovement");
    cmbPace_ = new QComboBox(fraMovement);
    cmbPace_->setObjectName("cmbPace");
    // This has to come before the completer and event filter calls below: a combo box has no line
    // edit until it is editable, and lineEdit() would return null.
    cmbPace_->setEditable(true);
    // Pressing Enter on a typed pace leaves the list as it is instead of adding an entry.
    cmbPace_->setInsertPolicy(QComboBox::NoInsert);
    // The pace stands as typed: completion would make a typed "1." into 1.5.
    cmbPace_->setCompleter(nullptr);
    cmbPace_->addItems({"1", "1.5", "2", "3", "4", "5"});
    FitNumberBox(*cmbPace_, 855);
    // The keyboard's keys reach the combo box, which hands them to its line edit directly, so the
    // filter watches both.
    cmbPace_->installEventFilter(this);
    cmbPace_->lineEdit()->installEventFilter(this);
    txtDistance_ = MakeBox(fraMovement, "txtDistance");
    UseDigitFilter(*txtDistance_);

    auto* cmdOK = new QPushButton("Move", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    auto* cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    for (QPushButton* button : {cmdOK, cmdCancel}) button->setMinimumWidth(Twips(*button, 1095));

    // The four text handlers keep the form in step with the boxes on every change, so SaveChanges
    // and Accept work on the current text without collecting it first. They also run when Run
    // fills the boxes, where they write back the same text.
    connect(txtMV_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (form_ != nullptr) form_->mv = text.toStdString();
    });
    connect(txtMN_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (form_ != nullptr) form_->mn = text.toStdString();
    });
    connect(cmbPace_, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (form_ != nullptr) form_->pace = text.toStdString();
    });
    connect(txtDistance_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (form_ != nullptr) form_->distance = text.toStdString();
    });
    // Saving leaves the dialog open.
    connect(cmdSaveChanges, &QPushButton::clicked, this, [this] {
        if (form_ != nullptr) form_->SaveChanges();
    });
    // The dialog closes with "accepted" only if the form agrees; when Accept returns false it
    // stays up with the boxes as they are.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (form_ != nullptr && form_->Accept()) accept();
    });
    // Cancel undoes nothing in the form: text typed before it has already been written there by
    // the handlers above.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* combatant = new QGridLayout(fraCombatant);
    combatant->addWidget(MakeLabel(fraCombatant, "MV", txtMV_), 0, 0);
    combatant->addWidget(txtMV_, 0, 1);
    combatant->addWidget(MakeLabel(fraCombatant, "MN", txtMN_), 1, 0);
    combatant->addWidget(txtMN_, 1, 1);
    combatant->addWidget(cmdSaveChanges, 2, 0, 1, 2);
    auto* movement = new QGridLayout(fraMovement);
    movement->addWidget(MakeLabel(fraMovement, "Pace", cmbPace_), 0, 0);
    movement->addWidget(cmbPace_, 0, 1);
    movement->addWidget(MakeLabel(fraMovement, "Distance", txtDistance_), 1, 0);
    movement->addWidget(txtDistance_, 1, 1);
    // The combatant frame has three rows and this one two. An empty third row takes up the spare
    // height, so Pace and Distance stay at the top.
    movement->setRowStretch(2, 1);

    auto* frames = new QHBoxLayout;
    frames->addWidget(fraCombatant);
    frames->addWidget(fraMovement);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(frames);
    layout->addLayout(buttons);
}

// Returning true swallows the key, returning false lets the widget have it. Text that arrives
// without a key press of its own, such as setEditText in Run, is not checked here.
bool MoveDialog::eventFilter(QObject* watched, QEvent* event) {
    if ((watched != cmbPace_ && watched != cmbPace_->lineEdit()) || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (PassesKeyFilters(key)) return false;
    // The pace takes digits and a decimal point, written as a point or as the system writes it.
    const QChar typed = key.text().at(0);
    // Codes 8 and 127 are Backspace and Delete, which must pass for the text to be editable. With
    // a locale that writes 1,5 both "," and "." are accepted, while "a" beeps and is dropped.
    const bool accepted = (typed >= '0' && typed <= '9') || typed == '.' || typed.unicode() == 8 ||
                          typed.unicode() == 127 || QString(typed) == QLocale().decimalPoint();
    if (accepted) return false;
    Beep();
    return true;
}

// The form must outlive this call, as the handlers write through form_ while the dialog is open.
bool MoveDialog::Run(MoveForm& form) {
    form_ = &form;
    // Activate comes before the boxes are filled, so that they and the title show the form as it
    // stands afterwards.
    form.Activate();
    // The form gets the same separator that eventFilter lets through, so both agree on how a typed
    // pace may look.
    form.decimalSeparator = QLocale().decimalPoint().toStdString();
    setWindowTitle(Q(form.Caption()));
    txtMV_->setText(Q(form.mv));
    txtMN_->setText(Q(form.mn));
    cmbPace_->setEditText(Q(form.pace));
    txtDistance_->setText(Q(form.distance));
    cmbPace_->setFocus();
    const bool accepted = ExecDialog(*this);
    // Cleared so that a later text change cannot write to a form that may be gone.
    form_ = nullptr;
    return accepted;
}

}  // namespace vesk
