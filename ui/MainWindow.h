#pragma once

#include "actions/Command.h"
#include "engine/Battle.h"
#include "engine/Dice.h"
#include "ui/QtDialogs.h"
#include "ui/QtScreen.h"

#include <QMainWindow>
#include <map>
#include <memory>

class QMenu;

namespace vesk {

class BattleBar;
class CombatantEditor;
struct MainMenus;

// The battle tracker's main window (frmVESK). It owns the one battle of the run, the Qt screen,
// the dialogs and the dice, and turns every button and menu entry into the matching command of the core.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    // With other dice than the real generator, for instance scripted ones.
    explicit MainWindow(Dice& dice, QWidget* parent = nullptr);
    ~MainWindow() override;

    CommandContext& context() { return context_; }
    Battle& battle() { return battle_; }
    QtScreen& screen() { return screen_; }
    QtDialogs& dialogs() { return dialogs_; }
    BattleBar& battleBar() { return *battleBar_; }
    CombatantEditor& editor() { return *editor_; }
    MainMenus& menus() { return *menus_; }

    // The refreshes the core asks for through the screen.
    void UpdateBattleControls();
    void UpdateCombatantControls();
    void SetLogMenuEnabled(bool enabled);
    void FocusTake();

signals:
    // Closing: the dialogs are already closed; the settings are written by whoever listens.
    void shuttingDown();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    // "&Battle"
    void OnNewBattle();
    void OnOpen();
    void OnAppend();
    void OnSave();
    void OnSaveAs();
    void OnBeginEnd();
    void OnExit();
    // "&View"
    void OnRefresh();
    void OnFetch();
    void OnEvents();
    void OnDamageReport();
    void OnLog();
    // "&Combatant"
    void OnNewCombatant();
    void OnClone();
    void OnDelete();
    void OnDamage();
    void OnMassHeal();
    // "&Actions"
    void OnTake();
    void OnAttack();
    void OnSaveAction();
    void OnMove();
    void OnPushback();
    void OnNothing();
    void OnInterrupt();
    // The effect lists of the editor.
    void OnMustParryPlus();
    void OnMustParryMinus();
    void OnBonusPenaltyPlus();
    void OnBonusPenaltyMinus();
    void OnEditMustParry();
    void OnEditBonusPenalty();
    // "&Preferences"
    void OnPromptToggled(bool on);
    void OnAutosaveToggled(bool on);
    void OnAutoFetchMenuToggled(bool on);
    void OnAutoFetchBoxToggled(bool on);

private:
    MainWindow(Dice* dice, QWidget* parent);
    void ConnectCommands();
    void AddPopup(QWidget& widget, QMenu* menu);
    void FocusNewName();

    Battle battle_;
    RandomDice randomDice_;
    QtScreen screen_;
    QtDialogs dialogs_;
    CommandContext context_;
    BattleBar* battleBar_ = nullptr;
    CombatantEditor* editor_ = nullptr;
    std::unique_ptr<MainMenus> menus_;
    std::map<QObject*, QMenu*> popups_;
    bool shown_ = false;
};

}  // namespace vesk
