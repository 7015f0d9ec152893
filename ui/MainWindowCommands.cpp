// The main window's commands: each button and its twin menu entry run the same slot, and each
// slot hands the battle to one command of the core.
#include "ui/MainWindow.h"

#include "actions/Attack.h"
#include "actions/BeginEnd.h"
#include "actions/Damage.h"
#include "actions/EffectEditing.h"
#include "actions/Events.h"
#include "actions/FileCommands.h"
#include "actions/Interrupt.h"
#include "actions/ListOps.h"
#include "actions/MassHeal.h"
#include "actions/Movement.h"
#include "actions/Pushback.h"
#include "actions/RefreshFetch.h"
#include "actions/TakeSaveNothing.h"
#include "actions/Viewer.h"
#include "engine/Clock.h"
#include "ui/BattleBar.h"
#include "ui/CombatantEditor.h"
#include "ui/MainMenus.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace vesk {

void MainWindow::ConnectCommands() {
    MainMenus& m = *menus_;
    BattleBar& b = *battleBar_;
    CombatantEditor& e = *editor_;
    // After every command the battle bar shows the battle as the command left it, also when the
    // command changed the acting combatant without moving the clock (Damage, Mass Heal, ...).
    auto command = [this](void (MainWindow::*slot)()) {
        return [this, slot] {
            (this->*slot)();
            RefreshBattleBar(context_);
        };
    };
    auto twin = [this, command](QPushButton* button, QAction* action, void (MainWindow::*slot)()) {
        if (button != nullptr) connect(button, &QPushButton::clicked, this, command(slot));
        if (action != nullptr) connect(action, &QAction::triggered, this, command(slot));
    };
    twin(nullptr, m.mnuNew, &MainWindow::OnNewBattle);
    twin(nullptr, m.mnuOpen, &MainWindow::OnOpen);
    twin(nullptr, m.mnuAppend, &MainWindow::OnAppend);
    twin(nullptr, m.mnuSave, &MainWindow::OnSave);
    twin(nullptr, m.mnuSaveAs, &MainWindow::OnSaveAs);
    twin(b.cmdBeginEnd, m.mnuBeginEnd, &MainWindow::OnBeginEnd);
    twin(nullptr, m.mnuExit, &MainWindow::OnExit);

    twin(b.cmdRefresh, m.mnuRefresh, &MainWindow::OnRefresh);
    twin(b.cmdFetch, m.mnuFetch, &MainWindow::OnFetch);
    twin(nullptr, m.mnuEvents, &MainWindow::OnEvents);
    twin(nullptr, m.mnuDamageReport, &MainWindow::OnDamageReport);
    twin(nullptr, m.mnuLog, &MainWindow::OnLog);

    twin(e.cmdNew, m.mnuCombatantNew, &MainWindow::OnNewCombatant);
    twin(e.cmdClone, m.mnuClone, &MainWindow::OnClone);
    twin(e.cmdDelete, m.mnuDelete, &MainWindow::OnDelete);
    twin(e.cmdDamage, m.mnuDamage, &MainWindow::OnDamage);
    twin(nullptr, m.mnuMassHeal, &MainWindow::OnMassHeal);

    twin(b.cmdTake, m.mnuTake, &MainWindow::OnTake);
    twin(b.cmdAttack, m.mnuAttack, &MainWindow::OnAttack);
    twin(b.cmdSaveAction, m.mnuSaveAction, &MainWindow::OnSaveAction);
    twin(b.cmdMove, m.mnuMove, &MainWindow::OnMove);
    twin(b.cmdPushback, m.mnuPushback, &MainWindow::OnPushback);
    twin(b.cmdNothing, m.mnuNothing, &MainWindow::OnNothing);
    twin(b.cmdInterrupt, m.mnuInterrupt, &MainWindow::OnInterrupt);

    twin(e.cmdMPPlus, nullptr, &MainWindow::OnMustParryPlus);
    twin(e.cmdMPMinus, nullptr, &MainWindow::OnMustParryMinus);
    twin(e.cmdBPPlus, nullptr, &MainWindow::OnBonusPenaltyPlus);
    twin(e.cmdBPMinus, nullptr, &MainWindow::OnBonusPenaltyMinus);
    connect(e.lisMustParry, &QListWidget::itemDoubleClicked, this, command(&MainWindow::OnEditMustParry));
    connect(e.lisBonusPenalty, &QListWidget::itemDoubleClicked, this,
            command(&MainWindow::OnEditBonusPenalty));

    connect(m.mnuPrompt, &QAction::toggled, this, &MainWindow::OnPromptToggled);
    connect(m.mnuAutosave, &QAction::toggled, this, &MainWindow::OnAutosaveToggled);
    connect(m.mnuAutofetch, &QAction::toggled, this, &MainWindow::OnAutoFetchMenuToggled);
    connect(b.chkAutoFetch, &QCheckBox::toggled, this, &MainWindow::OnAutoFetchBoxToggled);
}

void MainWindow::OnNewBattle() {
    ZapBattle(context_);
}
void MainWindow::OnOpen() {
    OpenBattle(context_);
}
void MainWindow::OnAppend() {
    AppendBattle(context_);
}
void MainWindow::OnSave() {
    SaveCurrent(context_);
}
void MainWindow::OnSaveAs() {
    SaveBattleAs(context_);
}
void MainWindow::OnBeginEnd() {
    BeginEnd(context_);
}
void MainWindow::OnExit() {
    close();
}

void MainWindow::OnRefresh() {
    Refresh(context_);
}
void MainWindow::OnFetch() {
    Fetch(context_);
}
void MainWindow::OnEvents() {
    EditEvents(context_);
}
void MainWindow::OnDamageReport() {
    ShowDamageReport(context_);
}
void MainWindow::OnLog() {
    ShowLog(context_);
}

// After New and Clone the name is ready to be typed over, even when the box had the focus already.
void MainWindow::FocusNewName() {
    editor_->txtName->setFocus();
    editor_->txtName->selectAll();
}
void MainWindow::OnNewCombatant() {
    if (NewCombatant(context_)) FocusNewName();
}
void MainWindow::OnClone() {
    if (CloneCombatant(context_)) FocusNewName();
}
void MainWindow::OnDelete() {
    DeleteSelectedCombatant(context_);
}
void MainWindow::OnDamage() {
    DamageFromMainWindow(context_);
}
void MainWindow::OnMassHeal() {
    MassHeal(context_);
}

void MainWindow::OnTake() {
    Take(context_);
}
void MainWindow::OnAttack() {
    Attack(context_);
}
void MainWindow::OnSaveAction() {
    SaveAction(context_);
}
void MainWindow::OnMove() {
    Move(context_);
}
void MainWindow::OnPushback() {
    Pushback(context_);
}
void MainWindow::OnNothing() {
    Nothing(context_);
}
void MainWindow::OnInterrupt() {
    Interrupt(context_);
}

void MainWindow::OnMustParryPlus() {
    AddEffectEntry(context_, EffectListKind::MustParry);
}
void MainWindow::OnMustParryMinus() {
    RemoveEffectEntry(context_, EffectListKind::MustParry, editor_->lisMustParry->currentRow());
}
void MainWindow::OnBonusPenaltyPlus() {
    AddEffectEntry(context_, EffectListKind::BonusPenalty);
}
void MainWindow::OnBonusPenaltyMinus() {
    RemoveEffectEntry(context_, EffectListKind::BonusPenalty, editor_->lisBonusPenalty->currentRow());
}
void MainWindow::OnEditMustParry() {
    EditEffectEntry(context_, EffectListKind::MustParry, editor_->lisMustParry->currentRow());
}
void MainWindow::OnEditBonusPenalty() {
    EditEffectEntry(context_, EffectListKind::BonusPenalty, editor_->lisBonusPenalty->currentRow());
}

void MainWindow::OnPromptToggled(bool on) {
    battle_.Prefs.PromptForLogActions = on;
}
void MainWindow::OnAutosaveToggled(bool on) {
    battle_.Prefs.AutoSave = on;
}
void MainWindow::OnAutoFetchMenuToggled(bool on) {
    battle_.Prefs.AutoFetch = on;
    battleBar_->chkAutoFetch->setChecked(on);
}
void MainWindow::OnAutoFetchBoxToggled(bool on) {
    battle_.Prefs.AutoFetch = on;
    menus_->mnuAutofetch->setChecked(on);
}

}  // namespace vesk
