/*
 * Builds the main window's menu bar and keeps its entries in step with the battle. The constructor
 * creates the entries in their starting states, which hold until MainWindow::ShowBattle first
 * calls Show and ShowHistory; from then on each refresh sets enabling, ticks and the changing
 * captions from computed states. These states matter beyond the menus: Select All aside,
 * MainWindow's event filter looks for an enabled entry with the same shortcut before a text box
 * may keep the key.
 */
#include "ui/MainMenus.h"

#include "actions/CommandStates.h"
#include "engine/Battle.h"
#include "ui/Mirror.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <tuple>

namespace vesk {

namespace {

// The bar owns the menu and the menu owns its actions, so the pointers in MainMenus are valid only
// as long as the bar lives.
QMenu* AddMenu(QMenuBar& bar, const char* name, const QString& caption) {
    QMenu* menu = bar.addMenu(caption);
    menu->setObjectName(name);
    return menu;
}

QAction* AddEntry(QMenu& menu, const char* name, const QString& caption, const QKeySequence& shortcut = {},
                  bool enabled = true) {
    QAction* action = menu.addAction(caption);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    action->setEnabled(enabled);
    return action;
}

// Serves entries with a tick outside the Preferences menu too. The tick starts set, so an entry
// that should start without one is cleared right after the call.
QAction* AddPreference(QMenu& menu, const char* name, const QString& caption) {
    QAction* action = AddEntry(menu, name, caption);
    action->setCheckable(true);
    action->setChecked(true);
    return action;
}

}  // namespace

MainMenus::MainMenus(QMenuBar& bar) {
    battle = AddMenu(bar, "mnuBattle", "&Battle");
    // Entries passed false wait for Show or ShowHistory to enable them. Those without it, such as
    // Open and Exit, stay usable throughout, except the Combatant menu's New, which canAdd
    // governs.
    mnuNew = AddEntry(*battle, "mnuNew", "&New", QKeySequence(Qt::CTRL | Qt::Key_N), false);
    mnuOpen = AddEntry(*battle, "mnuOpen", "&Open", QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuAppend = AddEntry(*battle, "mnuAppend", "&Append", QKeySequence(Qt::CTRL | Qt::Key_A), false);
    mnuSave = AddEntry(*battle, "mnuSave", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S), false);
    mnuSaveAs = AddEntry(*battle, "mnuSaveAs", "Sa&ve As", {}, false);
    battle->addSeparator();
    mnuBeginEnd = AddEntry(*battle, "mnuBeginEnd", "Begin &Battle", {}, false);
    battle->addSeparator();
    mnuExit = AddEntry(*battle, "mnuExit", "&Exit");

    edit = AddMenu(bar, "mnuEdit", "&Edit");
    mnuEditUndo = AddEntry(*edit, "mnuEditUndo", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), false);
    mnuEditRedo = AddEntry(*edit, "mnuEditRedo", "&Redo", QKeySequence(Qt::CTRL | Qt::Key_Y), false);
    // setShortcuts replaces the single Ctrl+Y given above, so it is listed again; it stands first
    // because the menu shows the first shortcut.
    mnuEditRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    edit->addSeparator();
    mnuEditHistory = AddEntry(*edit, "mnuEditHistory", "&History...", QKeySequence(Qt::CTRL | Qt::Key_H));

    view = AddMenu(bar, "mnuView", "&View");
    mnuRefresh = AddEntry(*view, "mnuRefresh", "&Refresh", QKeySequence(Qt::CTRL | Qt::Key_R), false);
    mnuFetch =
        AddEntry(*view, "mnuFetch", "&Fetch acting combatant", QKeySequence(Qt::CTRL | Qt::Key_F), false);
    view->addSeparator();
    mnuEvents = AddEntry(*view, "mnuEvents", "&Events", QKeySequence(Qt::CTRL | Qt::Key_E));
    view->addSeparator();
    mnuDamageReport =
        AddEntry(*view, "mnuDamageReport", "&Damage Report", QKeySequence(Qt::CTRL | Qt::Key_D), false);
    mnuLog = AddEntry(*view, "mnuLog", "&Log of Combat", QKeySequence(Qt::CTRL | Qt::Key_L), false);
    view->addSeparator();
    // Show leaves this tick alone; MainWindow::ShowTimeline sets it together with the panel's
    // visibility.
    mnuViewTimeline = AddPreference(*view, "mnuViewTimeline", "&Timeline");
    mnuViewPlayers = AddEntry(*view, "mnuViewPlayers", "&Player View", QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuViewShare = AddEntry(*view, "mnuViewShare", "&Share with Players...");

    combatant = AddMenu(bar, "mnuCombatant", "&Combatant");
    mnuCombatantNew = AddEntry(*combatant, "mnuCombatantNew", "&New");
    mnuClone = AddEntry(*combatant, "mnuClone", "&Clone", {}, false);
    mnuDelete = AddEntry(*combatant, "mnuDelete", "D&elete", {}, false);
    combatant->addSeparator();
    mnuDamage = AddEntry(*combatant, "mnuDamage", "&Damage", {}, false);
    mnuMassHeal =
        AddEntry(*combatant, "mnuMassHeal", "&Mass Heal", QKeySequence(Qt::CTRL | Qt::Key_M), false);
    combatant->addSeparator();
    mnuHideFromPlayers = AddPreference(*combatant, "mnuHideFromPlayers", "&Hide from Players");
    // Starts unticked and disabled: Show later enables the entry by haveCombatants and ticks it by
    // selectedHidden.
    mnuHideFromPlayers->setChecked(false);
    mnuHideFromPlayers->setEnabled(false);
    mnuPlayerLink = AddEntry(*combatant, "mnuPlayerLink", "Player's &Link...", {}, false);

    actions = AddMenu(bar, "mnuActions", "&Actions");
    mnuTake = AddEntry(*actions, "mnuTake", "&Take", QKeySequence(Qt::Key_F2), false);
    mnuAttack = AddEntry(*actions, "mnuAttack", "&Attack", QKeySequence(Qt::Key_F3), false);
    mnuSaveAction = AddEntry(*actions, "mnuSaveAction", "&Save", QKeySequence(Qt::Key_F4), false);
    mnuMove = AddEntry(*actions, "mnuMove", "&Move", QKeySequence(Qt::Key_F5), false);
    mnuPushback = AddEntry(*actions, "mnuPushback", "&Pushback", QKeySequence(Qt::Key_F6), false);
    mnuNothing = AddEntry(*actions, "mnuNothing", "&Nothing", QKeySequence(Qt::Key_F7), false);
    actions->addSeparator();
    mnuInterrupt = AddEntry(*actions, "mnuInterrupt", "&Interrupt", QKeySequence(Qt::Key_F8), false);

    preferences = AddMenu(bar, "mnuPreferences", "&Preferences");
    mnuPrompt = AddPreference(*preferences, "mnuPrompt", "&Prompt for log actions");
    mnuAutosave = AddPreference(*preferences, "mnuAutosave", "Automatically &save battles");
    mnuAutofetch = AddPreference(*preferences, "mnuAutofetch", "Automatically &fetch combatants");
    preferences->addSeparator();
    mnuShowEvents = AddPreference(*preferences, "mnuShowEvents", "Show &events to players");
    mnuShowEvents->setChecked(false);
    mnuShowPhases = AddPreference(*preferences, "mnuShowPhases", "Show p&hases to players");
}

void MainMenus::Show(const BattleCommandStates& b, const CombatantCommandStates& c,
                     const Preferences& prefs) {
    if (mnuBeginEnd->text() != Q(b.beginEndMenuCaption)) mnuBeginEnd->setText(Q(b.beginEndMenuCaption));
    // One state can drive several entries: moveEtc enables Move, Pushback, Nothing and Fetch
    // alike. b.save belongs to the Save action on F4, while the Save of the Battle menu follows
    // battleHasContent. A new entry that depends on the battle needs a row here, or it keeps its
    // starting state.
    const std::pair<QAction*, bool> entries[] = {
        {mnuBeginEnd, b.beginEnd},
        {mnuRefresh, b.refresh},
        {mnuTake, b.take},
        {mnuAttack, b.attack},
        {mnuSaveAction, b.save},
        {mnuMove, b.moveEtc},
        {mnuPushback, b.moveEtc},
        {mnuNothing, b.moveEtc},
        {mnuFetch, b.moveEtc},
        {mnuInterrupt, b.interrupt},
        {mnuLog, b.log},
        {mnuClone, c.clone},
        {mnuDelete, c.haveCombatants},
        {mnuDamage, c.haveCombatants},
        {mnuMassHeal, c.haveCombatants},
        {mnuHideFromPlayers, c.haveCombatants},
        {mnuPlayerLink, c.haveCombatants},
        {mnuDamageReport, c.haveCombatants},
        {mnuSave, c.battleHasContent},
        {mnuSaveAs, c.battleHasContent},
        {mnuNew, c.battleHasContent},
        {mnuCombatantNew, c.canAdd},
        {mnuAppend, c.canAdd},
    };
    for (const auto& [entry, enabled] : entries) entry->setEnabled(enabled);
    // setChecked emits toggled when the tick changes but never triggered, so a refresh does not
    // run a slot connected to triggered.
    mnuPrompt->setChecked(prefs.PromptForLogActions);
    mnuAutosave->setChecked(prefs.AutoSave);
    mnuAutofetch->setChecked(prefs.AutoFetch);
    mnuShowEvents->setChecked(prefs.ShowEventsToPlayers);
    mnuShowPhases->setChecked(prefs.ShowPhasesToPlayers);
    mnuHideFromPlayers->setChecked(c.selectedHidden);
}

// The history supplies the whole caption. "Undo Tom & Ann" becomes "&Undo Tom && Ann": the leading
// "&" makes U the mnemonic, and the doubled one shows as a plain "&".
void MainMenus::ShowHistory(const HistoryCommandStates& history) {
    // A name with "&" in it is shown as typed, not as a mnemonic.
    auto caption = [](const std::string& text) { return "&" + Q(text).replace('&', "&&"); };
    for (const auto& [entry, text, enabled] : {std::tuple{mnuEditUndo, history.undoCaption, history.undo},
                                               std::tuple{mnuEditRedo, history.redoCaption, history.redo}}) {
        // The comparison uses the escaped caption, since that is what text() returns once it has
        // been set.
        if (entry->text() != caption(text)) entry->setText(caption(text));
        entry->setEnabled(enabled);
    }
}

}  // namespace vesk
