// The main window's commands: each button and its twin menu entry run the same command of the
// core, through the window's one runner.
#include "ui/MainWindow.h"

#include "actions/Attack.h"
#include "actions/BeginEnd.h"
#include "actions/CommandStates.h"
#include "actions/Damage.h"
#include "actions/Editor.h"
#include "actions/EffectEditing.h"
#include "actions/Events.h"
#include "actions/FileCommands.h"
#include "actions/HideFromPlayers.h"
#include "actions/Interrupt.h"
#include "actions/ListOps.h"
#include "actions/MassHeal.h"
#include "actions/Movement.h"
#include "actions/Preferences.h"
#include "actions/Pushback.h"
#include "actions/RefreshFetch.h"
#include "actions/TakeSaveNothing.h"
#include "actions/Undo.h"
#include "actions/Viewer.h"
#include "storage/Settings.h"
#include "ui/BattleBar.h"
#include "ui/CombatantEditor.h"
#include "ui/MainMenus.h"
#include "ui/TimelinePanel.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace vesk {

// Makes the window's lasting connections from widgets to commands. The menus, battle bar, editor
// and timeline must exist before the call, since their pointers are followed here. Call it once: a
// second call would connect the handlers again, and one click would then run its command twice.
void MainWindow::ConnectCommands() {
    MainMenus& m = *menus_;
    BattleBar& b = *battleBar_;
    CombatantEditor& e = *editor_;
    // Either pointer may be null, for a command with only one control. The command is copied into
    // the handler, which outlives this function, and the handler takes no argument, so Qt drops
    // the checked flag both signals carry.
    auto twin = [this](QPushButton* button, QAction* action, auto command) {
        auto run = [this, command] { Run(command); };
        if (button != nullptr) connect(button, &QPushButton::clicked, this, run);
        if (action != nullptr) connect(action, &QAction::triggered, this, run);
    };
    twin(nullptr, m.mnuNew, ZapBattle);
    twin(nullptr, m.mnuOpen, OpenBattle);
    twin(nullptr, m.mnuAppend, AppendBattle);
    twin(nullptr, m.mnuSave, SaveCurrent);
    twin(nullptr, m.mnuSaveAs, SaveBattleAs);
    twin(b.cmdBeginEnd, m.mnuBeginEnd, BeginEnd);
    // Exit closes the window instead of quitting the application, so it goes through closeEvent
    // like the frame's own close button.
    connect(m.mnuExit, &QAction::triggered, this, &QWidget::close);

    twin(nullptr, m.mnuEditUndo, Undo);
    twin(nullptr, m.mnuEditRedo, Redo);
    twin(nullptr, m.mnuEditHistory, ShowHistory);

    twin(b.cmdRefresh, m.mnuRefresh, Refresh);
    twin(b.cmdFetch, m.mnuFetch, Fetch);
    twin(nullptr, m.mnuEvents, EditEvents);
    twin(nullptr, m.mnuDamageReport, ShowDamageReport);
    twin(nullptr, m.mnuLog, ShowLog);
    connect(m.mnuViewPlayers, &QAction::triggered, this, &MainWindow::OpenPlayerView);
    connect(m.mnuViewShare, &QAction::triggered, this, &MainWindow::OpenShareDialog);

    twin(e.cmdNew, m.mnuCombatantNew, NewCombatant);
    twin(e.cmdClone, m.mnuClone, CloneCombatant);
    twin(e.cmdDelete, m.mnuDelete, DeleteSelectedCombatant);
    twin(e.cmdDamage, m.mnuDamage, DamageFromMainWindow);
    twin(nullptr, m.mnuMassHeal, MassHeal);
    // The signal carries the entry's tick after the click, so the command is told which state to
    // set and does not toggle one.
    connect(m.mnuHideFromPlayers, &QAction::triggered, this,
            [this](bool hidden) { Run(SetHiddenFromPlayers, hidden); });
    connect(m.mnuPlayerLink, &QAction::triggered, this, &MainWindow::OpenPlayerLink);

    twin(b.cmdTake, m.mnuTake, Take);
    twin(b.cmdAttack, m.mnuAttack, Attack);
    twin(b.cmdSaveAction, m.mnuSaveAction, SaveAction);
    twin(b.cmdMove, m.mnuMove, Move);
    twin(b.cmdPushback, m.mnuPushback, Pushback);
    twin(b.cmdNothing, m.mnuNothing, Nothing);
    twin(b.cmdInterrupt, m.mnuInterrupt, Interrupt);

    // The effect lists of the editor: "+", "-" and a double click on a line.
    for (const EffectListKind kind : {EffectListKind::MustParry, EffectListKind::BonusPenalty}) {
        // The first pass wires cmdMPPlus, cmdMPMinus and lisMustParry, the second their BP
        // counterparts. The handlers copy kind, because the loop variable is gone by the time
        // anyone clicks.
        const bool mustParry = kind == EffectListKind::MustParry;
        connect(mustParry ? e.cmdMPPlus : e.cmdBPPlus, &QPushButton::clicked, this,
                [this, kind] { Run(AddEffectEntry, kind); });
        // The selected line is asked for at the click, not while connecting, so it is the one
        // current at that moment.
        connect(mustParry ? e.cmdMPMinus : e.cmdBPMinus, &QPushButton::clicked, this,
                [this, kind] { Run(RemoveEffectEntry, kind, editor_->SelectedLine(kind)); });
        connect(mustParry ? e.lisMustParry : e.lisBonusPenalty, &QListWidget::itemDoubleClicked, this,
                [this, kind] { Run(EditEffectEntry, kind, editor_->SelectedLine(kind)); });
    }
    connect(&e, &CombatantEditor::combatantChosen, this,
            [this](int position) { Run(SelectCombatant, position); });
    // Timeline rows count one higher than the positions SelectCombatant takes: row 1 becomes
    // position 0. The editor's signal above already carries a position and passes unchanged.
    connect(timeline_, &TimelinePanel::combatantChosen, this,
            [this](int row) { Run(SelectCombatant, row - 1); });
    // The store is looked up at each click, so UseSettings may come after this function; until
    // then the tick works for this run only.
    connect(m.mnuViewTimeline, &QAction::triggered, this, [this](bool shown) {
        ShowTimeline(shown);
        if (settings_ != nullptr) WriteTimelineShown(*settings_, shown);
    });
    // The WS box is written back keystroke by keystroke, as the editor's fields are.
    connect(&b, &BattleBar::wsTyped, this,
            [this](const QString& text) { WriteWsText(context_, text.toStdString()); });

    // Returns a handler holding its own copy of the preference, so it stays valid after this local
    // helper is gone.
    auto preference = [this](Preference which) {
        return [this, which](bool on) { Run(SetPreference, which, on); };
    };
    connect(m.mnuPrompt, &QAction::triggered, this, preference(Preference::PromptForLogActions));
    connect(m.mnuAutosave, &QAction::triggered, this, preference(Preference::AutoSave));
    connect(m.mnuAutofetch, &QAction::triggered, this, preference(Preference::AutoFetch));
    // The box and the menu entry above set the same preference. Both signals come from a person's
    // action and not from setChecked, so bringing the ticks in line from code does not run the
    // command again.
    connect(b.chkAutoFetch, &QCheckBox::clicked, this, preference(Preference::AutoFetch));
    // What the players see is kept in the settings as well.
    auto players = [this](Preference which, void (*keep)(SettingsStore&, bool)) {
        // The preference changes first, then the same value goes to the store, where UseSettings
        // reads it at a later start. Ticking mnuShowEvents, for example, sets ShowEventsToPlayers
        // to true and then calls WriteShowEvents with true.
        return [this, which, keep](bool on) {
            Run(SetPreference, which, on);
            if (settings_ != nullptr) keep(*settings_, on);
        };
    };
    connect(m.mnuShowEvents, &QAction::triggered, this,
            players(Preference::ShowEventsToPlayers, WriteShowEvents));
    connect(m.mnuShowPhases, &QAction::triggered, this,
            players(Preference::ShowPhasesToPlayers, WriteShowPhases));
}

}  // namespace vesk
