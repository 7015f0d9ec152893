#include "ui/MainWindow.h"

#include "actions/CommandStates.h"
#include "actions/FileCommands.h"
#include "engine/Timeline.h"
#include "share/Sharing.h"
#include "storage/BattleFile.h"
#include "storage/BattleJournal.h"
#include "ui/BattleBar.h"
#include "ui/CombatantEditor.h"
#include "ui/MainMenus.h"
#include "ui/Mirror.h"
#include "ui/PlayerWindow.h"
#include "ui/TimelinePanel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHBoxLayout>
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

#include <optional>

namespace vesk {

namespace {

bool IsPopupKey(const QEvent& event) {
    if (event.type() == QEvent::ContextMenu)
        return static_cast<const QContextMenuEvent&>(event).reason() == QContextMenuEvent::Keyboard;
    if (event.type() != QEvent::KeyPress) return false;
    const auto& key = static_cast<const QKeyEvent&>(event);
    return key.key() == Qt::Key_Menu || (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier);
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : MainWindow(nullptr, parent) {}

MainWindow::MainWindow(Dice& dice, QWidget* parent) : MainWindow(&dice, parent) {}

MainWindow::MainWindow(Dice* dice, QWidget* parent)
    : QMainWindow(parent),
      screen_(
          *this, [this] { ShowBattle(); },
          [this](QtScreen::Focus focus) { focus == QtScreen::Focus::Take ? FocusTake() : FocusNewName(); }),
      dialogs_(*this, [this] { ShowBattle(); }),
      context_{{battle_, screen_, dice != nullptr ? *dice : randomDice_, {}, &history_}, dialogs_} {
    setObjectName("frmVESK");
    setWindowTitle("VESK");
    // A fixed single border: minimise, but no maximise and no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    menus_ = std::make_unique<MainMenus>(*menuBar());
    sharing_ = new Sharing(battle_, this);
    auto* central = new QWidget(this);
    battleBar_ = new BattleBar(central);
    editor_ = new CombatantEditor(context_, central);
    timeline_ = new TimelinePanel(battle_, central);
    // The timeline takes the editor's height and adds only its width to the window.
    timeline_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    auto* layout = new QVBoxLayout(central);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(battleBar_);
    auto* row = new QHBoxLayout;
    row->addWidget(editor_);
    row->addWidget(timeline_);
    layout->addLayout(row);
    setCentralWidget(central);

    AddPopup(*battleBar_->lblPhaseLabel, menus_->battle);
    AddPopup(*battleBar_->lblPhase, menus_->battle);
    AddPopup(*battleBar_->lblUpkeep, menus_->battle);
    AddPopup(*battleBar_->cmdBeginEnd, menus_->battle);
    AddPopup(*battleBar_->lblAction, menus_->actions);
    AddPopup(*battleBar_->lblStatus, menus_->actions);
    AddPopup(*editor_->lisCombatants->viewport(), menus_->combatant);
    AddPopup(*editor_->lisCombatants, menus_->combatant);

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
    // A text box claims Ctrl+E, Ctrl+Z and the like for its own editing; an enabled menu entry
    // with that shortcut goes first, as the menus promise. Select All stays the box's, as on
    // every desktop: Append's Ctrl+A works from everywhere else.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence keys(key->keyCombination());
        if (!key->matches(QKeySequence::SelectAll))
            for (QAction* action : menuBar()->findChildren<QAction*>())
                if (action->isEnabled() && action->shortcuts().contains(keys)) return true;
    }
    const auto popup = popups_.find(watched);
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton && popup != popups_.end()) {
            popup->second->popup(mouse->globalPosition().toPoint());
            return true;
        }
    }
    // The menu key and Shift+F10 open the popup too, at the current item of a list.
    if (popup != popups_.end() && IsPopupKey(*event)) {
        auto* widget = static_cast<QWidget*>(watched);
        QPoint at(widget->width() / 4, widget->height() / 4);
        if (auto* view = qobject_cast<QAbstractItemView*>(widget);
            view != nullptr && view->currentIndex().isValid())
            at = view->viewport()->mapTo(view, view->visualRect(view->currentIndex()).center());
        if (!popup->second->isVisible()) popup->second->popup(widget->mapToGlobal(at));
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        editor_->cmdNew->setFocus();
        ReopenPlayerView();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The menu's Exit and the close box alike: unsaved changes are offered for saving first.
    if (!Run(ConfirmExit)) {
        event->ignore();
        return;
    }
    dialogs_.CloseDialogs();
    ClosePlayerView();
    // A clean exit: nothing is left to bring back at the next start.
    if (journal_) journal_->Close();
    emit shuttingDown();
    event->accept();
}

void MainWindow::ShowBattle() {
    const BattleCommandStates battleStates = ComputeBattleCommandStates(battle_);
    const CombatantCommandStates combatantStates = ComputeCombatantCommandStates(battle_);
    if (windowTitle() != Q(battle_.State.Caption)) setWindowTitle(Q(battle_.State.Caption));
    editor_->Show(combatantStates);
    // The timeline and the players' view walk the same clock: it is walked once for both.
    std::optional<Timeline> timeline;
    const auto walked = [this, &timeline]() -> const Timeline& {
        if (!timeline) timeline = ComputeTimeline(battle_);
        return *timeline;
    };
    if (TimelineShown()) timeline_->Refresh(walked());
    battleBar_->Show(battleStates, ComputeBattleBarTexts(battle_), battle_.Prefs.AutoFetch);
    menus_->Show(battleStates, combatantStates, battle_.Prefs);
    menus_->ShowHistory(ComputeHistoryCommandStates(&history_));
    if (players_ != nullptr && players_->isVisible()) players_->Refresh(walked());
    sharing_->Refresh();
}

void MainWindow::FocusTake() {
    battleBar_->cmdTake->setFocus();
}

// After New and Clone the name is ready to be typed over, even when the box had the focus already.
void MainWindow::FocusNewName() {
    editor_->txtName->setFocus();
    editor_->txtName->selectAll();
}

void MainWindow::ShowTimeline(bool shown) {
    menus_->mnuViewTimeline->setChecked(shown);
    if (shown == TimelineShown()) return;
    // A hidden panel was not kept up to date.
    if (shown) timeline_->Refresh();
    timeline_->setVisible(shown);
    centralWidget()->layout()->activate();
    setFixedSize(sizeHint());
}

bool MainWindow::TimelineShown() const {
    return timeline_->isVisibleTo(this);
}

}  // namespace vesk
