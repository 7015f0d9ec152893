#include "ui/CombatantEditor.h"

#include "actions/CommandStates.h"
#include "engine/Battle.h"
#include "engine/Context.h"
#include "engine/Numbers.h"
#include "engine/Status.h"
#include "ui/DialogSupport.h"
#include "ui/ElidedLabel.h"
#include "ui/HiddenMark.h"
#include "ui/LineDelegate.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vesk {

namespace {

QLabel* FieldLabel(const QString& caption, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QPushButton* SmallButton(const char* name, const QString& caption, QWidget* parent, int heightTwips) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFixedSize(Twips(*button, 255) + 8, Twips(*button, heightTwips));
    return button;
}

QListWidget* EffectList(const char* name, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setFixedSize(Twips(*list, 975) + 24, Twips(*list, 645));
    return list;
}

// Whether a box's text stands for another value than the record's: a number box holding "-" or
// "007" shows the record's 0 or 7 and keeps what was typed.
bool ShowsAnotherValue(EditorField field, const QString& shown, const std::string& wanted) {
    const std::string text = shown.toStdString();
    if (KindOf(field) == FieldKind::Number) return ReadInt16(text) != ReadInt16(wanted);
    return text != wanted;
}

const QString kTooLongToEdit = QStringLiteral("Too long to edit here: the battle keeps the whole text.");

// A box shows what it can of the record's text; a text shown cut takes no typing, so that nothing
// the record holds is lost to an edit of its start.
template <typename Box>
void ShowBoxText(Box& box, const BoxText& shown) {
    ShowText(box, shown.text);
    if (box.isReadOnly() == shown.whole) {
        box.setReadOnly(!shown.whole);
        box.setToolTip(shown.whole ? QString() : kTooLongToEdit);
    }
}

// QProgressBar paints itself at once when its value moves, and with it whatever of the window was
// waiting to be painted; held, the change is painted once with the rest of the window.
void ShowBar(QProgressBar& bar, int maximum, int value) {
    if (bar.minimum() == 0 && bar.maximum() == maximum && bar.value() == value) return;
    bar.setUpdatesEnabled(false);
    bar.setRange(0, maximum);
    bar.setValue(value);
    bar.setUpdatesEnabled(true);
}

}  // namespace

CombatantEditor::CombatantEditor(Context& context, QWidget* parent)
    : DrawnFrame("Combatants", parent), context_(context) {
    setObjectName("fraCombatants");

    lisCombatants = new QListWidget(this);
    lisCombatants->setObjectName("lisCombatants");
    lisCombatants->setMinimumWidth(Twips(*lisCombatants, 1815));
    // Every row is one line of the same font: without this the list measures all its names again
    // whenever the current row moves, which is most of the cost of showing a Take.
    lisCombatants->setUniformItemSizes(true);
    DrawLines(*lisCombatants);
    // The hidden-from-players mark keeps the rows as high as the names.
    const int line = lisCombatants->fontMetrics().height();
    lisCombatants->setIconSize(QSize(line, line));
    cmdNew = new QPushButton("New", this);
    cmdNew->setObjectName("cmdNew");
    cmdClone = new QPushButton("Clone", this);
    cmdClone->setObjectName("cmdClone");
    cmdDelete = new QPushButton("Delete", this);
    cmdDelete->setObjectName("cmdDelete");
    cmdDamage = new QPushButton("Damage", this);
    cmdDamage->setObjectName("cmdDamage");
    for (QPushButton* button : {cmdClone, cmdDelete, cmdDamage}) button->setEnabled(false);

    txtName = MakeField("txtName", EditorField::Name, 3000);
    lblName = FieldLabel("Name", this);
    lblName->setObjectName("lblName");
    lblCombStatus = new ElidedLabel(this);
    lblCombStatus->setObjectName("lblCombStatus");
    lblCombStatus->setAlignment(Qt::AlignCenter);
    lblCombStatus->setFrameStyle(QFrame::Box | QFrame::Plain);
    // Wide enough for the longer status lines, which the designed width would clip.
    // As high as the name box beside it, and fixed, so that a new status asks for no new layout.
    lblCombStatus->setFixedSize(
        std::max(Twips(*lblCombStatus, 1335),
                 lblCombStatus->fontMetrics().horizontalAdvance("must parry at -100") + 8),
        txtName->sizeHint().height());

    txtNextAction = MakeField("txtNextAction", EditorField::NextAction, 1095);
    cmbSaves = MakeChoice("cmbSaves", EditorField::Saves, 1095);
    cmbSaves->addItems({"0", "1", "2", "3"});
    txtParry = MakeField("txtParry", EditorField::Parry, 1095);
    cmbParryAt = MakeChoice("cmbParryAt", EditorField::ParryAt, 1500);
    QFont small = cmbParryAt->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    cmbParryAt->setFont(small);
    cmbParryAt->addItem("(none)");
    txtDelay = MakeField("txtDelay", EditorField::Delay, 1095);
    txtMV = MakeField("txtMV", EditorField::MV, 1095);
    txtMN = MakeField("txtMN", EditorField::MN, 1095);
    cmbAT = MakeChoice("cmbAT", EditorField::AT, 1095);
    for (int at = 1; at <= 20; ++at) cmbAT->addItem(QString::number(at));
    txtDB = MakeField("txtDB", EditorField::DB, 1095);
    txtAttacks = MakeField("txtAttacks", EditorField::Attacks, 3735);

    txtCurHp = MakeField("txtCurHp", EditorField::CurHp, 375);
    txtOptHp = MakeField("txtOptHp", EditorField::OptHp, 375);
    prgHp = new QProgressBar(this);
    prgHp->setObjectName("prgHp");
    prgHp->setTextVisible(false);
    prgHp->setRange(0, 1);
    prgHp->setValue(1);
    prgHp->setMinimumWidth(Twips(*prgHp, 2055));
    prgHp->setFixedHeight(Twips(*prgHp, 255));
    lblHpStatus = new QLabel(this);
    lblHpStatus->setObjectName("lblHpStatus");
    lblHpStatus->setAlignment(Qt::AlignCenter);
    QFont bold = lblHpStatus->font();
    bold.setBold(true);
    lblHpStatus->setFont(bold);
    lblHpStatus->setFixedSize(
        std::max(Twips(*lblHpStatus, 375), lblHpStatus->fontMetrics().horizontalAdvance("-100") + 6),
        lblHpStatus->fontMetrics().height());
    txtBleed = MakeField("txtBleed", EditorField::Bleed, 495);
    txtHeal = MakeField("txtHeal", EditorField::Heal, 495);
    txtClot = MakeField("txtClot", EditorField::Clot, 495);
    txtCapLoss = MakeField("txtCapLoss", EditorField::CapLoss, 495);
    txtStuns = MakeField("txtStuns", EditorField::Stuns, 495);
    txtStunNoParries = MakeField("txtStunNoParries", EditorField::StunNoParries, 495);
    txtLostInits = MakeField("txtLostInits", EditorField::LostInits, 495);
    txtPenalty = MakeField("txtPenalty", EditorField::Penalty, 495);
    lisMustParry = EffectList("lisMustParry", this);
    cmdMPPlus = SmallButton("cmdMPPlus", "+", this, 375);
    cmdMPMinus = SmallButton("cmdMPMinus", "-", this, 285);
    lisBonusPenalty = EffectList("lisBonusPenalty", this);
    cmdBPPlus = SmallButton("cmdBPPlus", "+", this, 375);
    cmdBPMinus = SmallButton("cmdBPMinus", "-", this, 285);
    for (QPushButton* button : {cmdMPPlus, cmdMPMinus, cmdBPPlus, cmdBPMinus}) button->setEnabled(false);

    txtNotes = new QPlainTextEdit(this);
    txtNotes->setObjectName("txtNotes");
    txtNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtNotes->setFixedHeight(Twips(*txtNotes, 735));
    // Long notes are laid out again whenever another combatant comes into the editor; without
    // shaping the simple scripts that takes a third of the time, and looks the same.
    QFont notesFont = txtNotes->font();
    notesFont.setStyleStrategy(QFont::PreferNoShaping);
    txtNotes->setFont(notesFont);
    connect(txtNotes, &QPlainTextEdit::textChanged, this,
            [this]() { WriteText(EditorField::Notes, txtNotes->toPlainText()); });

    for (QWidget* field : Fields()) field->setEnabled(false);

    connect(lisCombatants, &QListWidget::currentRowChanged, this, [this](int position) {
        if (!mirroring_) emit combatantChosen(position);
    });
    // The highlight always marks the combatant in the editor, whom Delete and the editor act on:
    // a click on empty space or a Ctrl+click must not take it away.
    connect(lisCombatants->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this]() {
        QListWidgetItem* current = lisCombatants->currentItem();
        if (current != nullptr && !current->isSelected()) current->setSelected(true);
    });
    for (QLineEdit* box : {txtName, txtHeal, txtClot}) box->installEventFilter(this);
    BuildLayout();
    BoldCaption(*this);
}

QLineEdit* CombatantEditor::MakeField(const char* name, EditorField field, int widthTwips) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    // Number boxes keep their designed width, but never so narrow that a number scrolls out of
    // sight; the text boxes may grow with the frame.
    if (KindOf(field) == FieldKind::Number) {
        FitNumberBox(*box, widthTwips);
    } else {
        box->setMinimumWidth(Twips(*box, widthTwips));
    }
    if (KeyFilterOf(field) == KeyFilter::Digits) UseDigitFilter(*box);
    if (KeyFilterOf(field) == KeyFilter::Signed) UseSignedFilter(*box);
    UseSelectAllOnFocus(*box);
    lineFields_[field] = box;
    connect(box, &QLineEdit::textChanged, this,
            [this, field](const QString& text) { WriteText(field, text); });
    return box;
}

QComboBox* CombatantEditor::MakeChoice(const char* name, EditorField field, int widthTwips) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(name);
    combo->setFixedWidth(Twips(*combo, widthTwips));
    // Only the game master's choices are written back; filling the list never is.
    connect(combo, &QComboBox::activated, this, [this, field](int index) {
        if (!mirroring_) WriteFieldChoice(context_, field, index);
    });
    return combo;
}

// The write-back shows the battle: the list, the parry targets and the status labels follow.
void CombatantEditor::WriteText(EditorField field, const QString& text) {
    if (!mirroring_) WriteFieldText(context_, field, text.toStdString());
}

QList<QWidget*> CombatantEditor::Fields() const {
    return {txtName,  txtNextAction, cmbSaves,   txtParry,        cmbParryAt,       txtDelay,     txtMV,
            txtMN,    cmbAT,         txtDB,      txtAttacks,      txtCurHp,         txtOptHp,     txtBleed,
            txtHeal,  txtClot,       txtCapLoss, txtStuns,        txtStunNoParries, txtLostInits, txtPenalty,
            txtNotes, lisMustParry,  cmdMPPlus,  lisBonusPenalty, cmdBPPlus};
}

int CombatantEditor::SelectedLine(EffectListKind kind) const {
    return (kind == EffectListKind::MustParry ? lisMustParry : lisBonusPenalty)->currentRow();
}

void CombatantEditor::Show(const CombatantCommandStates& states) {
    const auto hold = mirroring_.Raise();
    const Battle& battle = context_.battle;
    ShowNames();
    const int row = SelectedRow(battle);
    if (lisCombatants->currentRow() != row - 1) lisCombatants->setCurrentRow(row - 1);
    if (row == 0) {
        ShowEmpty();
    } else {
        ShowRecord(battle.combatant(row), row != shownRow_);
        UpdateHpDisplay();
    }
    shownRow_ = row;

    lisCombatants->setEnabled(states.haveCombatants);
    for (QWidget* field : Fields()) field->setEnabled(states.haveCombatants);
    cmdClone->setEnabled(states.clone);
    cmdDelete->setEnabled(states.haveCombatants);
    cmdDamage->setEnabled(states.haveCombatants);
    cmdMPMinus->setEnabled(states.mustParryMinus);
    cmdBPMinus->setEnabled(states.bonusPenaltyMinus);
    cmdNew->setEnabled(states.canAdd);
}

void CombatantEditor::ShowNames() {
    const Battle& battle = context_.battle;
    const auto same = [](const ShownName& shown, const Combatant& c) {
        return shown.hidden == c.HiddenFromPlayers && shown.name == c.Name;
    };
    if (std::equal(shownNames_.begin(), shownNames_.end(), battle.Combatants.begin() + 1,
                   battle.Combatants.begin() + 1 + battle.CombatantCount, same))
        return;
    std::vector<std::string> names;
    for (int row = 1; row <= battle.CombatantCount; ++row) names.push_back(battle.combatant(row).Name);
    // A combatant added or deleted: only its rows go or come, and the rows around them stay,
    // where filling the list and the parry targets afresh would lay out every row again.
    if (lisCombatants->count() == static_cast<int>(shownNames_.size()) &&
        cmbParryAt->count() == lisCombatants->count() + 1) {
        const std::size_t shown = shownNames_.size();
        std::size_t before = 0;
        while (before < shown && before < names.size() && shownNames_[before].name == names[before]) ++before;
        std::size_t after = 0;
        while (after < shown - before && after < names.size() - before &&
               shownNames_[shown - 1 - after].name == names[names.size() - 1 - after])
            ++after;
        const int at = static_cast<int>(before);
        for (std::size_t gone = before + after; gone < shown; ++gone) {
            delete lisCombatants->takeItem(at);
            cmbParryAt->removeItem(at + 1);
        }
        for (std::size_t come = names.size() - after; come-- > before;) {
            auto* item = new QListWidgetItem(LineToShow(names[come]));
            item->setToolTip(ToolTipToShow(names[come]));
            lisCombatants->insertItem(at, item);
            cmbParryAt->insertItem(at + 1, LineToShow(names[come]));
        }
    }
    shownNames_.clear();
    for (int row = 1; row <= battle.CombatantCount; ++row)
        shownNames_.push_back({battle.combatant(row).Name, battle.combatant(row).HiddenFromPlayers});
    ShowLines(*lisCombatants, names);
    for (int row = 1; row <= battle.CombatantCount; ++row)
        if (QListWidgetItem* item = lisCombatants->item(row - 1))
            ShowHiddenMark(*item, battle.combatant(row).HiddenFromPlayers);
    QStringList targets{"(none)"};
    for (const std::string& name : names) targets << LineToShow(name);
    ShowItems(*cmbParryAt, targets);
}

void CombatantEditor::ShowRecord(const Combatant& c, bool anotherCombatant) {
    for (const auto& [field, box] : lineFields_) {
        if (const std::string* text = RecordText(c, field)) {
            ShowBoxText(*box, LineBoxText(*text));
            continue;
        }
        const std::string wanted = FieldText(c, field);
        if (anotherCombatant || ShowsAnotherValue(field, box->text(), wanted)) {
            ShowText(*box, Q(wanted));
        }
    }
    ShowChoice(*cmbSaves, FieldChoice(c, EditorField::Saves));
    ShowChoice(*cmbParryAt, FieldChoice(c, EditorField::ParryAt));
    ShowChoice(*cmbAT, FieldChoice(c, EditorField::AT));
    ShowLines(*lisMustParry, ShownEffectLines(c.MustParry));
    ShowLines(*lisBonusPenalty, ShownEffectLines(c.BonusPenalty));
    // Notes are compared as the record holds them: converting long notes for every refresh costs.
    if (anotherCombatant || c.Notes != shownNotes_) {
        ShowBoxText(*txtNotes, NotesBoxText(c.Notes));
        shownNotes_ = c.Notes;
    }
}

void CombatantEditor::ShowEmpty() {
    for (const auto& entry : lineFields_) ShowBoxText(*entry.second, {});
    ShowBoxText(*txtNotes, {});
    shownNotes_.clear();
    ShowChoice(*cmbSaves, 0);
    ShowChoice(*cmbParryAt, 0);
    ShowChoice(*cmbAT, 0);
    ShowBar(*prgHp, 1, 1);
    ShowLines(*lisMustParry, {});
    ShowLines(*lisBonusPenalty, {});
    ShowText(*lblHpStatus, QString());
    ShowText(*lblCombStatus, QString());
}

void CombatantEditor::UpdateHpDisplay() {
    const HpBar bar = HpBarFor(txtCurHp->text().toStdString(), txtOptHp->text().toStdString());
    ShowBar(*prgHp, bar.maximum, bar.value);
    const int row = SelectedRow(context_.battle);
    if (row == 0) return;
    ShowText(*lblHpStatus, Q(HpPenaltyText(context_.battle, row)));
    ShowText(*lblCombStatus, Q(CombatantStatus(context_.battle, row)));
}

void CombatantEditor::ReturnTo(QWidget& box) {
    // Deferred: the check runs while the focus is moving away, and the move would finish after it.
    // The combatant is the one checked, even if the click that left the box selected another.
    const int position = context_.battle.State.SelectedIndex;
    QPointer<QWidget> target(&box);
    QTimer::singleShot(0, this, [this, target, position]() {
        if (target) target->setFocus();
        emit combatantChosen(position);
    });
}

void CombatantEditor::CheckName() {
    // A name too long for the box was not typed there, and the box holds only its start.
    if (txtName->isReadOnly()) return;
    if (!CheckNameUnique(context_, txtName->text().toStdString())) ReturnTo(*txtName);
}

void CombatantEditor::CheckHeal() {
    if (!CheckHealRate(context_, txtHeal->text().toStdString())) ReturnTo(*txtHeal);
}

void CombatantEditor::CheckClot() {
    if (!CheckClotRate(context_, txtClot->text().toStdString())) ReturnTo(*txtClot);
}

bool CombatantEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a menu is not leaving the box.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == txtName) CheckName();
            if (watched == txtHeal) CheckHeal();
            if (watched == txtClot) CheckClot();
        }
    }
    return DrawnFrame::eventFilter(watched, event);
}

void CombatantEditor::BuildLayout() {
    auto* listColumn = new QGridLayout;
    listColumn->setSpacing(0);
    listColumn->addWidget(lisCombatants, 0, 0, 1, 3);
    listColumn->addWidget(cmdNew, 1, 0);
    listColumn->addWidget(cmdClone, 1, 1);
    listColumn->addWidget(cmdDelete, 1, 2);
    listColumn->addWidget(cmdDamage, 2, 0, 1, 3);

    auto* status = new DrawnFrame("Status", this);
    status->setObjectName("fraStatus");
    auto* statusGrid = new QGridLayout(status);
    statusGrid->addWidget(FieldLabel("Next", status), 0, 0);
    statusGrid->addWidget(txtNextAction, 0, 1);
    statusGrid->addWidget(FieldLabel("Saves", status), 1, 0);
    statusGrid->addWidget(cmbSaves, 1, 1);
    statusGrid->addWidget(FieldLabel("Parry", status), 2, 0);
    statusGrid->addWidget(txtParry, 2, 1);
    auto* atRow = new QHBoxLayout;
    atRow->addWidget(FieldLabel("at", status));
    atRow->addWidget(cmbParryAt, 1);
    statusGrid->addLayout(atRow, 3, 0, 1, 2);

    auto* stats = new DrawnFrame("Stats", this);
    stats->setObjectName("fraStats");
    auto* statsGrid = new QGridLayout(stats);
    const std::pair<const char*, QWidget*> statRows[] = {
        {"Delay", txtDelay}, {"MV", txtMV}, {"MN", txtMN}, {"AT", cmbAT}, {"DB", txtDB}};
    int line = 0;
    for (const auto& [caption, field] : statRows) {
        statsGrid->addWidget(FieldLabel(caption, stats), line, 0);
        statsGrid->addWidget(field, line++, 1);
    }

    auto* attacks = new DrawnFrame("Attacks", this);
    attacks->setObjectName("fraAttacks");
    (new QVBoxLayout(attacks))->addWidget(txtAttacks);

    auto* health = new DrawnFrame("Health", this);
    health->setObjectName("fraHealth");
    auto* healthGrid = new QGridLayout(health);
    auto* hpRow = new QHBoxLayout;
    hpRow->addWidget(FieldLabel("Hp", health));
    hpRow->addWidget(txtCurHp);
    hpRow->addWidget(FieldLabel("of", health));
    hpRow->addWidget(txtOptHp);
    hpRow->addWidget(prgHp, 1);
    hpRow->addWidget(lblHpStatus);
    healthGrid->addLayout(hpRow, 0, 0, 1, 7);
    const std::pair<const char*, QLineEdit*> columnOne[] = {
        {"Bleed", txtBleed}, {"Heal", txtHeal}, {"Clot", txtClot}, {"C.L.", txtCapLoss}};
    const std::pair<const char*, QLineEdit*> columnTwo[] = {
        {"Stun", txtStuns}, {"S/NP", txtStunNoParries}, {"L.I.", txtLostInits}, {"@", txtPenalty}};
    for (int i = 0; i < 4; ++i) {
        healthGrid->addWidget(FieldLabel(columnOne[i].first, health), i + 1, 0);
        healthGrid->addWidget(columnOne[i].second, i + 1, 1);
        healthGrid->addWidget(FieldLabel(columnTwo[i].first, health), i + 1, 2);
        healthGrid->addWidget(columnTwo[i].second, i + 1, 3);
    }
    auto addEffectList = [&](const char* caption, QListWidget* list, QPushButton* plus, QPushButton* minus,
                             int top) {
        healthGrid->addWidget(FieldLabel(caption, health), top, 4, Qt::AlignRight | Qt::AlignTop);
        healthGrid->addWidget(list, top, 5, 2, 1);
        auto* buttons = new QVBoxLayout;
        buttons->setSpacing(0);
        buttons->addWidget(plus);
        buttons->addWidget(minus);
        buttons->addStretch();
        healthGrid->addLayout(buttons, top, 6, 2, 1);
    };
    addEffectList("MP", lisMustParry, cmdMPPlus, cmdMPMinus, 1);
    addEffectList("B/P", lisBonusPenalty, cmdBPPlus, cmdBPMinus, 3);

    auto* notes = new DrawnFrame("Notes", this);
    notes->setObjectName("fraNotes");
    (new QVBoxLayout(notes))->addWidget(txtNotes);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(lblName);
    nameRow->addWidget(txtName, 1);
    nameRow->addWidget(lblCombStatus);

    auto* leftColumn = new QVBoxLayout;
    leftColumn->addWidget(status);
    leftColumn->addWidget(stats);
    auto* rightColumn = new QVBoxLayout;
    rightColumn->addWidget(attacks);
    rightColumn->addWidget(health);
    rightColumn->addWidget(notes);

    auto* editor = new QGridLayout;
    editor->addLayout(nameRow, 0, 0, 1, 2);
    editor->addLayout(leftColumn, 1, 0);
    editor->addLayout(rightColumn, 1, 1);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(listColumn);
    layout->addLayout(editor, 1);
}

}  // namespace vesk
