#pragma once

class QAction;
class QMenu;
class QMenuBar;
class QObject;

namespace vesk {

struct BattleCommandStates;
struct CombatantCommandStates;
struct HistoryCommandStates;
struct Preferences;

// The six menus of the main window with their entries. The entries carry their control names
// as objectNames; the window connects them to its command slots.
struct MainMenus {
    explicit MainMenus(QMenuBar& bar);

    // Shows the battle: which entries are enabled, the Begin/End caption and the preferences' ticks.
    void Show(const BattleCommandStates& battle, const CombatantCommandStates& combatants,
              const Preferences& prefs);
    // Shows whether Undo and Redo can be used, and the steps they name.
    void ShowHistory(const HistoryCommandStates& history);

    QMenu* battle = nullptr;
    QMenu* edit = nullptr;
    QMenu* view = nullptr;
    QMenu* combatant = nullptr;
    QMenu* actions = nullptr;
    QMenu* preferences = nullptr;

    // "&Battle"
    QAction* mnuNew = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuAppend = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuBeginEnd = nullptr;
    QAction* mnuExit = nullptr;
    // "&Edit"
    QAction* mnuEditUndo = nullptr;
    QAction* mnuEditRedo = nullptr;
    QAction* mnuEditHistory = nullptr;
    // "&View"
    QAction* mnuRefresh = nullptr;
    QAction* mnuFetch = nullptr;
    QAction* mnuEvents = nullptr;
    QAction* mnuDamageReport = nullptr;
    QAction* mnuLog = nullptr;
    QAction* mnuViewTimeline = nullptr;
    QAction* mnuViewPlayers = nullptr;
    QAction* mnuViewShare = nullptr;
    // "&Combatant"
    QAction* mnuCombatantNew = nullptr;
    QAction* mnuClone = nullptr;
    QAction* mnuDelete = nullptr;
    QAction* mnuDamage = nullptr;
    QAction* mnuMassHeal = nullptr;
    QAction* mnuHideFromPlayers = nullptr;
    QAction* mnuPlayerLink = nullptr;
    // "&Actions"
    QAction* mnuTake = nullptr;
    QAction* mnuAttack = nullptr;
    QAction* mnuSaveAction = nullptr;
    QAction* mnuMove = nullptr;
    QAction* mnuPushback = nullptr;
    QAction* mnuNothing = nullptr;
    QAction* mnuInterrupt = nullptr;
    // "&Preferences"
    QAction* mnuPrompt = nullptr;
    QAction* mnuAutosave = nullptr;
    QAction* mnuAutofetch = nullptr;
    QAction* mnuShowEvents = nullptr;
    QAction* mnuShowPhases = nullptr;
};

}  // namespace vesk
