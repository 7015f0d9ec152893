#include "ui/MainWindow.h"

#include "actions/CommandStates.h"
#include "actions/FileCommands.h"
#include "storage/BattleFile.h"
#include "ui/BattleBar.h"
#include "ui/CombatantEditor.h"
#include "ui/MainMenus.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vesk {

MainWindow::MainWindow(QWidget* parent) : MainWindow(nullptr, parent) {}

MainWindow::MainWindow(Dice& dice, QWidget* parent) : MainWindow(&dice, parent) {}

MainWindow::MainWindow(Dice* dice, QWidget* parent)
    : QMainWindow(parent),
      screen_(*this),
      dialogs_(*this),
      context_{{battle_, screen_, dice != nullptr ? *dice : randomDice_, {}}, dialogs_} {
    setObjectName("frmVESK");
    setWindowTitle("VESK");
    // A fixed single border: minimise, but no maximise and no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    menus_ = std::make_unique<MainMenus>(*menuBar());
    auto* central = new QWidget(this);
    battleBar_ = new BattleBar(central);
    editor_ = new CombatantEditor(context_, central);
    auto* layout = new QVBoxLayout(central);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(battleBar_);
    layout->addWidget(editor_);
    setCentralWidget(central);

    AddPopup(*battleBar_->lblPhaseLabel, menus_->battle);
    AddPopup(*battleBar_->lblPhase, menus_->battle);
    AddPopup(*battleBar_->lblUpkeep, menus_->battle);
    AddPopup(*battleBar_->cmdBeginEnd, menus_->battle);
    AddPopup(*battleBar_->lblAction, menus_->actions);
    AddPopup(*battleBar_->lblStatus, menus_->actions);
    AddPopup(*editor_->lisCombatants->viewport(), menus_->combatant);

    ConnectCommands();
    // The menu shortcuts must reach the menus from inside every box of the window.
    for (QWidget* box : central->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(box) != nullptr || qobject_cast<QPlainTextEdit*>(box) != nullptr)
            box->installEventFilter(this);
    layout->activate();
    setFixedSize(sizeHint());

    // The clock's autosave writes the battle file.
    context_.saveBattle = SaveBattle;
}

MainWindow::~MainWindow() = default;

void MainWindow::AddPopup(QWidget& widget, QMenu* menu) {
    widget.installEventFilter(this);
    popups_[&widget] = menu;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // A text box claims Ctrl+A, Ctrl+E and the like for its own editing; an enabled menu entry
    // with that shortcut goes first, as the menus promise.
    if (event->type() == QEvent::ShortcutOverride) {
        const QKeySequence keys(static_cast<QKeyEvent*>(event)->keyCombination());
        for (QAction* action : menuBar()->findChildren<QAction*>())
            if (action->isEnabled() && !action->shortcut().isEmpty() && action->shortcut() == keys)
                return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto popup = popups_.find(watched);
        if (mouse->button() == Qt::RightButton && popup != popups_.end()) {
            popup->second->popup(mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        editor_->cmdNew->setFocus();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The menu's Exit and the close box alike: unsaved changes are offered for saving first.
    if (!ConfirmExit(context_)) {
        event->ignore();
        return;
    }
    dialogs_.CloseDialogs();
    emit shuttingDown();
    event->accept();
}

void MainWindow::UpdateBattleControls() {
    const BattleCommandStates s = ComputeBattleCommandStates(battle_);
    BattleBar& bar = *battleBar_;
    MainMenus& m = *menus_;
    if (!s.running) {
        bar.lblAction->clear();
        bar.lblStatus->clear();
    }
    bar.lblPhase->setText(QString::fromStdString(s.phaseText));
    bar.lblUpkeep->setVisible(s.upkeepShown);
    bar.cmdBeginEnd->setText(QString::fromStdString(s.beginEndCaption));
    m.mnuBeginEnd->setText(QString::fromStdString(s.beginEndMenuCaption));
    bar.cmdBeginEnd->setEnabled(s.beginEnd);
    m.mnuBeginEnd->setEnabled(s.beginEnd);
    bar.cmdRefresh->setEnabled(s.refresh);
    m.mnuRefresh->setEnabled(s.refresh);
    bar.txtWS->setEnabled(s.wsBox);
    const std::pair<QWidget*, QAction*> twins[] = {
        {bar.cmdTake, m.mnuTake},   {bar.cmdAttack, m.mnuAttack},      {bar.cmdSaveAction, m.mnuSaveAction},
        {bar.cmdMove, m.mnuMove},   {bar.cmdPushback, m.mnuPushback},  {bar.cmdNothing, m.mnuNothing},
        {bar.cmdFetch, m.mnuFetch}, {bar.cmdInterrupt, m.mnuInterrupt}};
    const bool enabled[] = {s.take,    s.attack,  s.save,    s.moveEtc,
                            s.moveEtc, s.moveEtc, s.moveEtc, s.interrupt};
    for (std::size_t i = 0; i < std::size(twins); ++i) {
        twins[i].first->setEnabled(enabled[i]);
        twins[i].second->setEnabled(enabled[i]);
    }
}

void MainWindow::UpdateCombatantControls() {
    CombatantEditor& e = *editor_;
    MainMenus& m = *menus_;
    const CombatantCommandStates s =
        ComputeCombatantCommandStates(battle_, e.lisMustParry->count(), e.lisBonusPenalty->count());
    e.lisCombatants->setEnabled(s.haveCombatants);
    for (QWidget* field : e.Fields()) field->setEnabled(s.haveCombatants);
    e.cmdClone->setEnabled(s.clone);
    m.mnuClone->setEnabled(s.clone);
    for (QWidget* widget : {static_cast<QWidget*>(e.cmdDelete), static_cast<QWidget*>(e.cmdDamage)})
        widget->setEnabled(s.haveCombatants);
    for (QAction* action : {m.mnuDelete, m.mnuDamage, m.mnuMassHeal, m.mnuDamageReport})
        action->setEnabled(s.haveCombatants);
    e.cmdMPMinus->setEnabled(s.mustParryMinus);
    e.cmdBPMinus->setEnabled(s.bonusPenaltyMinus);
    battleBar_->cmdBeginEnd->setEnabled(s.battleHasContent);
    for (QAction* action : {m.mnuBeginEnd, m.mnuSave, m.mnuSaveAs, m.mnuNew})
        action->setEnabled(s.battleHasContent);
    e.cmdNew->setEnabled(s.canAdd);
    m.mnuCombatantNew->setEnabled(s.canAdd);
    m.mnuAppend->setEnabled(s.canAdd);
}

void MainWindow::SetLogMenuEnabled(bool enabled) {
    menus_->mnuLog->setEnabled(enabled);
}

void MainWindow::FocusTake() {
    battleBar_->cmdTake->setFocus();
}

}  // namespace vesk
