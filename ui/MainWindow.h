#pragma once

#include "actions/Command.h"
#include "engine/Battle.h"
#include "engine/Dice.h"
#include "engine/History.h"
#include "ui/QtDialogs.h"
#include "ui/QtScreen.h"

#include <QMainWindow>
#include <map>
#include <memory>
#include <utility>

class QMenu;

namespace vesk {

class BattleBar;
class BattleJournal;
struct BroughtBack;
class PlayerLinkDialog;
class ShareDialog;
class Sharing;
class CombatantEditor;
class TimelinePanel;
class PlayerWindow;
class SettingsStore;
struct MainMenus;

// The battle tracker's main window (frmVESK). It owns the one battle of the run, the Qt screen,
// the dialogs and the dice, runs a command of the core for every button, menu entry and list
// choice, and shows the battle as the core's state says.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    // With other dice than the real generator, for instance scripted ones.
    explicit MainWindow(Dice& dice, QWidget* parent = nullptr);
    ~MainWindow() override;

    CommandContext& context() { return context_; }
    Battle& battle() { return battle_; }
    History& history() { return history_; }
    QtScreen& screen() { return screen_; }
    QtDialogs& dialogs() { return dialogs_; }
    BattleBar& battleBar() { return *battleBar_; }
    CombatantEditor& editor() { return *editor_; }
    MainMenus& menus() { return *menus_; }
    TimelinePanel& timeline() { return *timeline_; }
    // The players' window once View > Player View has opened it, else nullptr.
    PlayerWindow* playerWindow() { return players_; }

    // Where the window keeps what outlives the run: whether it shows its timeline, the players'
    // window and what it shows, and whether it was open, in which case it opens again once this
    // window is shown. Without one nothing is kept. Before RestoreWindowSettings, which places
    // the window by its size.
    void UseSettings(SettingsStore& store);
    // View > Player View: opens the players' window, or brings it to the front.
    void OpenPlayerView();
    // Sharing the battle with the players' own screens, off until View > Share with Players...
    // turns it on.
    Sharing& sharing() { return *sharing_; }
    // View > Share with Players...
    void OpenShareDialog();
    // The combatant popup's Player's Link...: the selected combatant's own link, made when it has
    // none.
    void OpenPlayerLink();

    // Takes the battle and the history a journal brought back in place of the empty battle of
    // the start; the preferences stay this run's. Before the journal is kept.
    void BringBack(BroughtBack brought);
    // Keeps the journal of the window's battle from now on; a clean exit closes it.
    void KeepJournal(std::unique_ptr<BattleJournal> journal);
    BattleJournal* journal() { return journal_.get(); }
    // "Battle steps cannot be kept for recovery: <reason>", once a run, whichever thread found it:
    // the message comes up in the window's own turn, and play goes on.
    void WarnOfJournalProblem(const std::string& reason);

    // Runs one command of the core on the window's battle. Every button, menu entry and list
    // choice comes through here; the command shows the battle when it ends.
    template <typename Command, typename... Args>
    auto Run(Command command, Args&&... args) {
        return command(context_, std::forward<Args>(args)...);
    }

    // Draws the whole window from the battle's state: the caption, the lists and the editor, the
    // battle bar and the menus. What the Qt screen does for a refresh and before every message.
    void ShowBattle();
    // The focus a command asks for.
    void FocusTake();
    void FocusNewName();
    // Shows or hides the timeline beside the editor, the window growing or shrinking with it.
    void ShowTimeline(bool shown);
    bool TimelineShown() const;

signals:
    // Closing: the dialogs are already closed; the settings are written by whoever listens.
    void shuttingDown();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainWindow(Dice* dice, QWidget* parent);
    void ConnectCommands();
    void AddPopup(QWidget& widget, QMenu* menu);
    void ReopenPlayerView();
    void ClosePlayerView();

    Battle battle_;
    // Declared after the battle it starts from, before the context that reaches it.
    History history_{battle_};
    // Gone before the history it observes.
    std::unique_ptr<BattleJournal> journal_;
    bool journalWarned_ = false;
    RandomDice randomDice_;
    QtScreen screen_;
    QtDialogs dialogs_;
    CommandContext context_;
    BattleBar* battleBar_ = nullptr;
    CombatantEditor* editor_ = nullptr;
    TimelinePanel* timeline_ = nullptr;
    std::unique_ptr<MainMenus> menus_;
    std::map<QObject*, QMenu*> popups_;
    PlayerWindow* players_ = nullptr;
    Sharing* sharing_ = nullptr;
    ShareDialog* shareDialog_ = nullptr;
    PlayerLinkDialog* playerLinkDialog_ = nullptr;
    SettingsStore* settings_ = nullptr;
    bool shown_ = false;
};

}  // namespace vesk
