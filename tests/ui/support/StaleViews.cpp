/*
 * Finds views that missed an update by building a second set of widgets from the same battle and
 * comparing the two. StaleViews runs one comparison per view, and each appends its differences to
 * a shared list through Expect. Widgets and menu actions are paired by objectName, so one without
 * a name or a twin is passed over. The window's own widgets are only read, and the fresh ones are
 * locals that go when their comparison returns.
 */
#include "ui/support/StaleViews.h"

#include "actions/CommandStates.h"
#include "actions/Editor.h"
#include "engine/Battle.h"
#include "engine/Status.h"
#include "ui/BattleBar.h"
#include "ui/CombatantEditor.h"
#include "ui/MainMenus.h"
#include "ui/MainWindow.h"
#include "ui/PlayerWindow.h"
#include "ui/TimelinePanel.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenuBar>
#include <QTreeView>

namespace vesk::test {

namespace {

// Compares the whole texts but quotes only the first 80 characters of each, which keeps joined
// lists readable in a failure message.
void Expect(QStringList& stale, const QString& where, const QString& shown, const QString& wanted) {
    if (shown != wanted)
        stale << QString("%1 shows \"%2\", not \"%3\"").arg(where, shown.left(80), wanted.left(80));
}

// Chosen for bool arguments. Two plain string literals would convert to bool and land here as
// well, so texts have to come as QString.
void Expect(QStringList& stale, const QString& where, bool shown, bool wanted) {
    if (shown != wanted) stale << QString("%1 is %2").arg(where, shown ? "on" : "off");
}

// Battle rows count from 1 and list items from 0, so both sides are first gathered into lists of
// names. Joined into one text, they reveal a missing, extra, renamed or misplaced entry with a
// single comparison.
void CompareNames(QStringList& stale, CombatantEditor& editor, const Battle& battle) {
    QStringList names;
    for (int row = 1; row <= battle.CombatantCount; ++row)
        names << QString::fromStdString(battle.combatant(row).Name);
    QStringList listed;
    for (int i = 0; i < editor.lisCombatants->count(); ++i) listed << editor.lisCombatants->item(i)->text();
    Expect(stale, "lisCombatants", listed.join(" | "), names.join(" | "));
    QStringList targets;
    for (int i = 0; i < editor.cmbParryAt->count(); ++i) targets << editor.cmbParryAt->itemText(i);
    // The parry box has an entry ahead of the names: for combatants A and B it must read "(none) |
    // A | B".
    Expect(stale, "cmbParryAt", targets.join(" | "), (QStringList("(none)") + names).join(" | "));
    // Row 0 means that nobody is selected; the two status labels are not compared then.
    if (const int row = SelectedRow(battle)) {
        Expect(stale, "lblCombStatus", editor.lblCombStatus->text(),
               QString::fromStdString(CombatantStatus(battle, row)));
        Expect(stale, "lblHpStatus", editor.lblHpStatus->text(),
               QString::fromStdString(HpPenaltyText(battle, row)));
    }
}

// Each named widget of `shown` against its twin in `fresh`, drawn from the battle just now.
void CompareWidgets(QStringList& stale, QWidget& shown, QWidget& fresh) {
    for (QWidget* widget : shown.findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        // Qt gives inner parts of its own widgets names that begin with "qt_"; they are no part of
        // the view.
        if (name.isEmpty() || name.startsWith("qt_")) continue;
        QWidget* twin = fresh.findChild<QWidget*>(name);
        if (twin == nullptr) continue;
        Expect(stale, name + " (enabled)", widget->isEnabled(), twin->isEnabled());
        // Asks whether the widget would show if its bar did. The fresh bar is never shown, so
        // isVisible() would be false for all its children.
        Expect(stale, name + " (visible)", widget->isVisibleTo(&shown), twin->isVisibleTo(&fresh));
        // Only the shown widget's class is tested; the static_cast relies on a twin of the same
        // name having the same class.
        if (auto* label = qobject_cast<QLabel*>(widget))
            Expect(stale, name, label->text(), static_cast<QLabel*>(twin)->text());
        if (auto* box = qobject_cast<QLineEdit*>(widget))
            Expect(stale, name, box->text(), static_cast<QLineEdit*>(twin)->text());
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            auto* other = static_cast<QAbstractButton*>(twin);
            Expect(stale, name, button->text(), other->text());
            Expect(stale, name + " (checked)", button->isChecked(), other->isChecked());
        }
    }
}

// The bar is declared before the menus built on it, so it is destroyed after them.
void CompareMenus(QStringList& stale, MainWindow& window, const Battle& battle) {
    QMenuBar bar;
    MainMenus fresh(bar);
    fresh.Show(ComputeBattleCommandStates(battle), ComputeCombatantCommandStates(battle), battle.Prefs);
    // Undo history belongs to the window and not to the battle, so the fresh menus are given the
    // window's own.
    fresh.ShowHistory(ComputeHistoryCommandStates(&window.history()));
    for (QAction* action : window.menuBar()->findChildren<QAction*>()) {
        const QString name = action->objectName();
        // Whether the timeline shows is the window's own choice, not the battle's.
        if (name.isEmpty() || name == "mnuViewTimeline") continue;
        QAction* twin = bar.findChild<QAction*>(name);
        if (twin == nullptr) continue;
        Expect(stale, name, action->text(), twin->text());
        Expect(stale, name + " (enabled)", action->isEnabled(), twin->isEnabled());
        Expect(stale, name + " (checked)", action->isChecked(), twin->isChecked());
    }
}

// Flattens a model row by row into "text [tooltip]" entries, so a stale tooltip is found as well
// as a stale text.
QStringList Cells(const QAbstractItemModel& model) {
    QStringList cells;
    for (int row = 0; row < model.rowCount(); ++row)
        for (int column = 0; column < model.columnCount(); ++column) {
            const QModelIndex index = model.index(row, column);
            cells << model.data(index, Qt::DisplayRole).toString() + " [" +
                         model.data(index, Qt::ToolTipRole).toString() + "]";
        }
    return cells;
}

void CompareTimeline(QStringList& stale, MainWindow& window, const Battle& battle) {
    if (!window.TimelineShown() || window.timeline().PreviewOpen()) return;
    TimelinePanel fresh(battle);
    fresh.Refresh();
    const QStringList shown = Cells(*window.timeline().findChild<QTreeView*>("lisTimeline")->model());
    const QStringList wanted = Cells(*fresh.findChild<QTreeView*>("lisTimeline")->model());
    Expect(stale, "lisTimeline", shown.join(" | "), wanted.join(" | "));
}

// The texts of the labels of each name, in the order they were made, without the empty ones at
// the end that a longer list left behind.
QMap<QString, QStringList> LabelTexts(QWidget& window) {
    QMap<QString, QStringList> texts;
    for (QLabel* label : window.findChildren<QLabel*>()) texts[label->objectName()] << label->text();
    // Trailing empty texts go, inner ones stay: "A", "", "B", "" becomes "A", "", "B", so a gap
    // within a column still counts as a difference.
    for (QStringList& column : texts)
        while (!column.isEmpty() && column.last().isEmpty()) column.removeLast();
    return texts;
}

void ComparePlayers(QStringList& stale, MainWindow& window, const Battle& battle) {
    PlayerWindow* players = window.playerWindow();
    if (players == nullptr || !players->isVisible()) return;
    PlayerWindow fresh(battle);
    // Lets show() run its show events and layout without putting a second window on the desktop.
    // It has to be set before show().
    fresh.setAttribute(Qt::WA_DontShowOnScreen);
    fresh.show();
    fresh.Refresh();
    const QMap<QString, QStringList> shown = LabelTexts(*players);
    const QMap<QString, QStringList> wanted = LabelTexts(fresh);
    // Goes by the fresh window's label names. A name the open window lacks gives an empty list
    // there, which is reported unless the wanted column is empty too.
    for (auto column = wanted.begin(); column != wanted.end(); ++column)
        Expect(stale, "frmPlayers " + column.key(), shown.value(column.key()).join(" | "),
               column.value().join(" | "));
}

}  // namespace

QStringList StaleViews(MainWindow& window) {
    const Battle& battle = window.battle();
    QStringList stale;
    CompareNames(stale, window.editor(), battle);
    // The bar names whoever acts as the record names them now.
    if (const int actor = ActingCombatantRow(battle))
        Expect(stale, "lblAction (the actor)", window.battleBar().lblAction->text(),
               QString::fromStdString(battle.combatant(actor).Name));
    BattleBar freshBar;
    freshBar.Show(ComputeBattleCommandStates(battle), ComputeBattleBarTexts(battle), battle.Prefs.AutoFetch);
    CompareWidgets(stale, window.battleBar(), freshBar);
    CompareMenus(stale, window, battle);
    CompareTimeline(stale, window, battle);
    ComparePlayers(stale, window, battle);
    return stale;
}

}  // namespace vesk::test
