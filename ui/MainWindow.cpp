#include "ui/MainWindow.h"

#include "actions/CommandStates.h"
#include "actions/FileCommands.h"
#include "storage/BattleFile.h"
#include "ui/BattleBar.h"
#include "ui/CombatantEditor.h"
#include "ui/MainMenus.h"
#include "ui/Mirror.h"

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
      dialogs_(*this, [this] { ShowBattle(); }),
      context_{{battle_, screen_, dice != nullptr ? *dice : randomDice_, {}, &history_}, dialogs_} {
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
    // The window starts as laid out (Append, for one, disabled until the first command) and shows
    // the battle from the first command on.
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
            if (action->isEnabled() && action->shortcuts().contains(keys)) return true;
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
    if (!Run(ConfirmExit)) {
        event->ignore();
        return;
    }
    dialogs_.CloseDialogs();
    emit shuttingDown();
    event->accept();
}

void MainWindow::ShowBattle() {
    const BattleCommandStates battleStates = ComputeBattleCommandStates(battle_);
    const CombatantCommandStates combatantStates = ComputeCombatantCommandStates(battle_);
    if (windowTitle() != Q(battle_.State.Caption)) setWindowTitle(Q(battle_.State.Caption));
    editor_->Show(combatantStates);
    battleBar_->Show(battleStates, ComputeBattleBarTexts(battle_), battle_.Prefs.AutoFetch);
    menus_->Show(battleStates, combatantStates, battle_.Prefs);
    menus_->ShowHistory(ComputeHistoryCommandStates(&history_));
}

void MainWindow::FocusTake() {
    battleBar_->cmdTake->setFocus();
}

// After New and Clone the name is ready to be typed over, even when the box had the focus already.
void MainWindow::FocusNewName() {
    editor_->txtName->setFocus();
    editor_->txtName->selectAll();
}

}  // namespace vesk
