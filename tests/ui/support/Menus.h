#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace vesk::test {

// Clicks the menu bar's title of `menu`, then `entry` in the menu that opens, as a person does.
// False when the menu does not open.
inline bool ClickMenuEntry(QMenuBar& bar, QMenu& menu, QAction& entry) {
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(menu.menuAction()).center());
    if (!QTest::qWaitFor([&] { return menu.isVisible(); }, 3000)) return false;
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(&entry).center());
    return QTest::qWaitFor([&] { return !menu.isVisible(); }, 3000);
}

}  // namespace vesk::test
