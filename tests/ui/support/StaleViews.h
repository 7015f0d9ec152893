#pragma once

#include <QStringList>

namespace vesk {
class MainWindow;
}

namespace vesk::test {

// Every place where a view of the window shows something else than a fresh drawing of its battle
// would: the combatant list and the parry targets, the editor's status labels, the battle bar, the
// menus, the timeline (when shown, its preview closed) and the players' window (when open). Each
// entry names the widget, what it shows and what it should. Empty when every view tells the truth.
QStringList StaleViews(MainWindow& window);

}  // namespace vesk::test
