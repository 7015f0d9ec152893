/*
 * Lets the user fill in an attack whose state lives in an AttackForm; the widgets hold only a
 * copy. A change by hand goes to the form through a signal handler, and Mirror() then writes the
 * form's state back into the widgets, so one input can alter others. While Mirror() writes,
 * mirroring_ is raised and the handlers that would feed its changes back return early. The
 * constructor builds the three groups and registers a check box and an input for each term; Run()
 * lends the dialog a form for one showing, and outside it form_ is null and the handlers do
 * nothing.
 */
#include "ui/AttackDialog.h"

#include "ui/DialogSupport.h"
#include "ui/Mirror.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vesk {

namespace {

QLabel* ValueLabel(QWidget* parent, const char* name, bool emphasised) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(Twips(*label, 855));
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    if (emphasised) {
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("QLabel { color: blue; font-weight: bold; }"));
    }
    return label;
}

// The attack's number boxes are at most their designed width, but never so narrow that a number
// scrolls out of sight.
void KeepNumberRoom(QWidget& box) {
    // The larger value wins for the maximum: with a least width of 60 and a designed width of 50,
    // the box is fixed at 60. Without std::max the maximum would fall below the minimum.
    const int least = NumberBoxWidth(box);
    box.setMinimumWidth(least);
    box.setMaximumWidth(std::max(Twips(box, 855), least));
}

QCheckBox* Check(QWidget* parent, const char* name, const char* caption) {
    auto* check = new QCheckBox(QString::fromUtf8(caption), parent);
    check->setObjectName(name);
    return check;
}

}  // namespace

AttackDialog::AttackDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAttack"));
    setWindowTitle(QStringLiteral("Attack"));
    PrepareDialog(*this);

    auto* sides = new QHBoxLayout;
    sides->addWidget(BuildAttacker(), 1);
    sides->addWidget(BuildDefender(), 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sides);
    layout->addWidget(BuildResults());
}

// The box starts as a child of the dialog; adding it to a group's grid makes that group its
// parent. The filter is picked here: digits alone for the parries, a signed number for the rest.
QLineEdit* AttackDialog::NumberBox(const char* name, bool digitsOnly) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    KeepNumberRoom(*box);
    if (digitsOnly)
        UseDigitFilter(*box);
    else
        UseSignedFilter(*box);
    UseSelectAllOnFocus(*box);
    return box;
}

// Registers the widgets of one term, which Mirror() and OnTicked() later look up through Row().
// Typing is connected here for line boxes only; a combo box fails the cast, and BuildDefender
// connects its signal separately.
void AttackDialog::AddTerm(AttackTerm term, QCheckBox* check, QWidget* box) {
    Row(term) = TermRow{check, box};
    connect(check, &QCheckBox::toggled, this, [this, term](bool ticked) { OnTicked(term, ticked); });
    if (auto* edit = qobject_cast<QLineEdit*>(box)) {
        // textEdited comes from typing and not from setText(), so a text written by the program
        // does not return to the form this way.
        connect(edit, &QLineEdit::textEdited, this, [this, term](const QString& text) {
            if (mirroring_ || form_ == nullptr) return;
            form_->SetText(term, text.toStdString());
            Mirror();
        });
    }
}

QWidget* AttackDialog::BuildAttacker() {
    auto* frame = new QGroupBox(QStringLiteral("Attacker"), this);
    frame->setObjectName(QStringLiteral("fraAttacker"));
    auto* grid = new QGridLayout(frame);

    cmbAttacker_ = new QComboBox(frame);
    cmbAttacker_->setObjectName(QStringLiteral("cmbAttacker"));
    lblAStatus_ = ValueLabel(frame, "lblAStatus", false);
    lblAttacks_ = new QLabel(frame);
    lblAttacks_->setObjectName(QStringLiteral("lblAttacks"));
    lblAttacks_->setWordWrap(true);
    grid->addWidget(cmbAttacker_, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Status:"), frame), 1, 0);
    grid->addWidget(lblAStatus_, 1, 1, 1, 2);
    grid->addWidget(lblAttacks_, 2, 0, 1, 3);

    // The roll always counts: its tick is shown set and cannot be cleared.
    auto* chkARoll = Check(frame, "chkARoll", "");
    chkARoll->setChecked(true);
    chkARoll->setEnabled(false);
    auto* cmdARoll = new QPushButton(QStringLiteral("Roll"), frame);
    cmdARoll->setObjectName(QStringLiteral("cmdARoll"));
    // An auto-default button becomes the dialog's default while it has the focus. Turned off,
    // Return stays with the Take button.
    cmdARoll->setAutoDefault(false);
    txtARoll_ = NumberBox("txtARoll", false);
    auto* roll = new QHBoxLayout;
    roll->addWidget(chkARoll);
    roll->addWidget(cmdARoll);
    grid->addLayout(roll, 3, 0);
    grid->addWidget(txtARoll_, 3, 2);
    connect(cmdARoll, &QPushButton::clicked, this, [this] {
        // Before Run() there is no form to roll for. With one, the form makes the roll and
        // Mirror() shows what came of it.
        if (form_ == nullptr) return;
        form_->Roll();
        Mirror();
    });
    connect(txtARoll_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (mirroring_ || form_ == nullptr) return;
        form_->SetRollText(text.toStdString());
        Mirror();
    });

    struct AttackerTerm {
        AttackTerm term;
        const char* check;
        const char* caption;
        const char* box;
        bool digitsOnly;
    };
    // Rows 0 to 3 hold the chooser, status, attacks and roll. The five terms take rows 4 to 8,
    // which leaves line at 9 for the stretch below them.
    int line = 4;
    for (const AttackerTerm& s :
         {AttackerTerm{AttackTerm::OB, "chkAOB", "OB", "txtAOB", false},
          AttackerTerm{AttackTerm::AttackerParry, "chkAParry", "Parry", "txtAParry", true},
          AttackerTerm{AttackTerm::Penalty, "chkAPenalty", "Penalty", "txtAPenalty", false},
          AttackerTerm{AttackTerm::RangeMod, "chkARangeMod", "Range Mod", "txtARangeMod", false},
          AttackerTerm{AttackTerm::AttackerOther, "chkAOther", "Other", "txtAOther", false}}) {
        QCheckBox* check = Check(frame, s.check, s.caption);
        QLineEdit* box = NumberBox(s.box, s.digitsOnly);
        grid->addWidget(check, line, 0);
        if (s.term == AttackTerm::AttackerParry) {
            // The parry box takes digits only, so its minus sign is a label in column 1, between
            // check box and input.
            grid->addWidget(new QLabel(QStringLiteral("-"), frame), line, 1, Qt::AlignRight);
            box->installEventFilter(this);  // leaving the box checks the parry against the OB
        }
        grid->addWidget(box, line, 2);
        AddTerm(s.term, check, box);
        ++line;
    }
    // An empty row below the last term takes the spare height, so the rows above stay together at
    // the top.
    grid->setRowStretch(line, 1);
    grid->setColumnStretch(2, 1);
    // currentIndexChanged also fires when Mirror() refills the chooser or sets its index; without
    // the mirroring_ test that would count as the user choosing an attacker.
    connect(cmbAttacker_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (mirroring_ || form_ == nullptr) return;
        form_->ChooseAttacker(index);
        Mirror();
    });
    return frame;
}

QWidget* AttackDialog::BuildDefender() {
    auto* frame = new QGroupBox(QStringLiteral("Defender"), this);
    frame->setObjectName(QStringLiteral("fraDefender"));
    auto* grid = new QGridLayout(frame);

    cmbDefender_ = new QComboBox(frame);
    cmbDefender_->setObjectName(QStringLiteral("cmbDefender"));
    lblDStatus_ = ValueLabel(frame, "lblDStatus", false);
    grid->addWidget(cmbDefender_, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Status:"), frame), 1, 0);
    grid->addWidget(lblDStatus_, 1, 1, 1, 2);
    connect(cmbDefender_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (mirroring_ || form_ == nullptr) return;
        form_->ChooseDefender(index);
        Mirror();
    });

    // Both lambdas below capture line by reference and advance it, while the two combo rows
    // advance it by hand. Surprise lands on row 2, Cover on row 7 and Other on row 8.
    int line = 2;
    // For the two terms whose value cannot be typed: only the tick is open to the user. The box is
    // disabled here, and Mirror() keeps it so whatever the form says about the term.
    const auto fixedTwenty = [&](AttackTerm term, const char* checkName, const char* caption,
                                 const char* boxName) {
        QCheckBox* check = Check(frame, checkName, caption);
        auto* box = new QLineEdit(QStringLiteral("+20"), frame);
        box->setObjectName(boxName);
        box->setEnabled(false);
        KeepNumberRoom(*box);
        grid->addWidget(check, line, 0);
        grid->addWidget(box, line, 2);
        AddTerm(term, check, box);
        ++line;
    };
    fixedTwenty(AttackTerm::Surprise, "chkDSurprised", "Surprise", "txtDSurprised");
    fixedTwenty(AttackTerm::Stunned, "chkDStunned", "Stunned", "txtDStunned");

    const auto numberTerm = [&](AttackTerm term, const char* checkName, const char* caption,
                                const char* boxName, bool digitsOnly) {
        QCheckBox* check = Check(frame, checkName, caption);
        QLineEdit* box = NumberBox(boxName, digitsOnly);
        grid->addWidget(check, line, 0);
        if (term == AttackTerm::DefenderParry)
            grid->addWidget(new QLabel(QStringLiteral("-"), frame), line, 1, Qt::AlignRight);
        grid->addWidget(box, line, 2);
        AddTerm(term, check, box);
        ++line;
    };
    numberTerm(AttackTerm::DB, "chkDDB", "DB", "txtDDB", false);
    numberTerm(AttackTerm::DefenderParry, "chkDParry", "Parry", "txtDParry", true);

    QCheckBox* chkPosition = Check(frame, "chkDPosition", "Position");
    auto* cmbPosition = new QComboBox(frame);
    cmbPosition->setObjectName(QStringLiteral("cmbDPosition"));
    // The item's index is what goes to the form and comes back from it, so the entries must stay
    // in the order of kPositionItems.
    for (const std::string& item : kPositionItems) cmbPosition->addItem(Q(item));
    grid->addWidget(chkPosition, line, 0);
    grid->addWidget(cmbPosition, line, 2);
    AddTerm(AttackTerm::Position, chkPosition, cmbPosition);
    connect(cmbPosition, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (mirroring_ || form_ == nullptr) return;
        form_->ChoosePosition(index);
        Mirror();
    });
    ++line;

    QCheckBox* chkCover = Check(frame, "chkDCover", "Cover");
    auto* cmbCover = new QComboBox(frame);
    cmbCover->setObjectName(QStringLiteral("cmbDCover"));
    cmbCover->setEditable(true);
    // Return in an editable combo box would otherwise add the typed text to the list as a new
    // item.
    cmbCover->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& item : kCoverItems) cmbCover->addItem(Q(item));
    // No inline completion: typing "-5" must count -5, not turn into "-50 (Half)".
    cmbCover->setCompleter(nullptr);
    UseSignedFilter(*cmbCover);
    UseSelectAllOnFocus(*cmbCover);
    grid->addWidget(chkCover, line, 0);
    grid->addWidget(cmbCover, line, 2);
    AddTerm(AttackTerm::Cover, chkCover, cmbCover);
    // currentTextChanged covers both picking an entry and typing a number. It fires for Mirror()'s
    // own writing too, hence the mirroring_ test.
    connect(cmbCover, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (mirroring_ || form_ == nullptr) return;
        form_->SetText(AttackTerm::Cover, text.toStdString());
        Mirror();
    });
    ++line;

    numberTerm(AttackTerm::DefenderOther, "chkDOther", "Other", "txtDOther", false);
    grid->setRowStretch(line, 1);
    grid->setColumnStretch(2, 1);
    return frame;
}

QWidget* AttackDialog::BuildResults() {
    auto* frame = new QGroupBox(QStringLiteral("Results"), this);
    frame->setObjectName(QStringLiteral("fraResults"));
    auto* row = new QHBoxLayout(frame);
    lblTotalRoll_ = ValueLabel(frame, "lblTotalRoll", true);
    lblAT_ = ValueLabel(frame, "lblAT", true);
    txtWS_ = new QLineEdit(frame);
    txtWS_->setObjectName(QStringLiteral("txtWS"));
    KeepNumberRoom(*txtWS_);
    // The cost is a signed number like the main window's WS box, and filtered the same way.
    UseSignedFilter(*txtWS_);
    UseSelectAllOnFocus(*txtWS_);
    // The cost goes to the form as typed, and no other widget is redrawn for it.
    connect(txtWS_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (form_ != nullptr) form_->SetWsText(text.toStdString());
    });

    auto* cmdDamage = new QPushButton(QStringLiteral("Damage"), frame);
    cmdDamage->setObjectName(QStringLiteral("cmdDamage"));
    cmdDamage->setAutoDefault(false);
    cmdOK_ = new QPushButton(QStringLiteral("Take"), frame);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    // Return in one of the input boxes takes the attack.
    cmdOK_->setDefault(true);
    auto* cmdCancel = new QPushButton(QStringLiteral("Cancel"), frame);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    row->addWidget(new QLabel(QStringLiteral("Total:"), frame));
    row->addWidget(lblTotalRoll_);
    row->addSpacing(Twips(*frame, 240));
    row->addWidget(new QLabel(QStringLiteral("AT:"), frame));
    row->addWidget(lblAT_);
    row->addSpacing(Twips(*frame, 240));
    row->addWidget(new QLabel(QStringLiteral("WS:"), frame));
    row->addWidget(txtWS_);
    row->addStretch();
    row->addWidget(cmdDamage);
    row->addWidget(cmdOK_);
    row->addWidget(cmdCancel);

    // Damage leaves the dialog open and redraws it, whereas Take below closes it.
    connect(cmdDamage, &QPushButton::clicked, this, [this] {
        if (form_ == nullptr) return;
        form_->Damage();
        Mirror();
    });
    connect(cmdOK_, &QPushButton::clicked, this, [this] {
        if (form_ == nullptr) return;
        // The form takes the attack before accept() ends the dialog's loop, so the work is done by
        // the time Run() goes on.
        form_->Take();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &AttackDialog::reject);
    return frame;
}

// Shows the dialog for one attack and returns true only if it was accepted and the form does not
// count as cancelled. The form stays the caller's and has to live until this returns.
bool AttackDialog::Run(AttackForm& form) {
    form_ = &form;
    const bool loaded = form.Activate();
    // Comes after Activate(), so that the widgets show the state it leaves, and before the roll
    // text is selected, which a later rewrite could undo.
    Mirror();
    if (loaded) {
        txtARoll_->setFocus();
        txtARoll_->selectAll();
    }
    const bool taken = ExecDialog(*this);
    // The dialog can outlive the caller's form; with the pointer cleared, a late signal finds no
    // form to change.
    form_ = nullptr;
    return taken && !form.Cancelled();
}

// Overrides the slot that Qt calls for Esc and for the window's close button. The form is told
// first, so Cancelled() already holds when Run() asks.
void AttackDialog::reject() {
    // Esc and Cancel both leave without the attack.
    if (form_ != nullptr) form_->Cancel();
    QDialog::reject();
}

bool AttackDialog::eventFilter(QObject* watched, QEvent* event) {
    // Mirror() may disable the box while it has the focus, which also sends FocusOut; the
    // mirroring_ test keeps that from counting as the user leaving it.
    if (event->type() == QEvent::FocusOut && form_ != nullptr && !mirroring_ &&
        watched == Row(AttackTerm::AttackerParry).box) {
        // Only a move within the dialog is leaving the box; another window taking over is not.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another application or opening the box's context menu must not trigger the
        // parry check, as the user is still at work in the box.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            form_->LeaveAttackerParry();
    }
    // The event is passed on and not swallowed, so the line box still does its own focus handling.
    return QDialog::eventFilter(watched, event);
}

// Runs for a click as well as for Mirror()'s setChecked(); the latter is turned away at once. The
// form decides through its return value whether the focus should follow the tick into the term's
// input.
void AttackDialog::OnTicked(AttackTerm term, bool ticked) {
    if (mirroring_ || form_ == nullptr) return;
    const bool moveFocus = form_->SetTicked(term, ticked);
    // Has to come before the focus moves: it enables the input of a term just ticked, and a
    // disabled widget cannot take the focus.
    Mirror();
    QWidget* box = Row(term).box;
    if (moveFocus && box->isEnabled()) {
        box->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->selectAll();
        // The position list has no line edit, so there is nothing to select in it; the editable
        // cover box does have one.
        if (auto* combo = qobject_cast<QComboBox*>(box); combo != nullptr && combo->lineEdit() != nullptr)
            combo->lineEdit()->selectAll();
    }
}

// Writes the whole form into the widgets, whichever input changed. It reads the form and never
// alters it, so repeating it does no harm.
void AttackDialog::Mirror() {
    if (form_ == nullptr) return;
    const AttackForm& form = *form_;
    // Held until the function returns. setChecked(), setCurrentIndex() and setCurrentText() below
    // emit the same signals as a choice by hand, and each would otherwise call the form and start
    // another Mirror() inside this one.
    const auto hold = mirroring_.Raise();
    QStringList names;
    for (const std::string& name : form.Names()) names << Q(name);
    // The names go in before the positions are set, because an index is valid only once its item
    // exists.
    for (QComboBox* chooser : {cmbAttacker_, cmbDefender_}) ShowItems(*chooser, names);
    cmbAttacker_->setCurrentIndex(form.AttackerPosition());
    cmbDefender_->setCurrentIndex(form.DefenderPosition());
    lblAStatus_->setText(Q(form.AttackerStatus()));
    lblDStatus_->setText(Q(form.DefenderStatus()));
    lblAttacks_->setText(Q(form.AttacksText()));
    ShowText(*txtARoll_, Q(form.RollText()));

    // Turns 0 up to kAttackTermCount - 1 into terms, so the enumerators have to be consecutive
    // from 0. Each one also needs its AddTerm() call in the constructor, or its row holds null
    // pointers here.
    for (int i = 0; i < kAttackTermCount; ++i) {
        const auto term = static_cast<AttackTerm>(i);
        TermRow& row = Row(term);
        row.check->setChecked(form.Ticked(term));
        // These two inputs stay disabled even when the form reports the term as enabled, since
        // their value is not for typing.
        const bool fixed = term == AttackTerm::Stunned || term == AttackTerm::Surprise;
        row.box->setEnabled(!fixed && form.Enabled(term));
        if (auto* edit = qobject_cast<QLineEdit*>(row.box)) {
            ShowText(*edit, Q(form.Text(term)));
        } else if (auto* combo = qobject_cast<QComboBox*>(row.box)) {
            // Position is matched by index, cover by text, as a typed cover need not be in the
            // list. The cover text is set only when it differs: writing it again would move the
            // cursor to the end while the user types in the middle.
            if (term == AttackTerm::Position)
                combo->setCurrentIndex(form.PositionIndex());
            else if (combo->currentText() != Q(form.Text(term)))
                combo->setCurrentText(Q(form.Text(term)));
        }
    }
    lblTotalRoll_->setText(Q(form.TotalText()));
    lblAT_->setText(Q(form.ArmourText()));
    ShowText(*txtWS_, Q(form.WsText()));
}

}  // namespace vesk
