#include "actions/RefreshFetch.h"
#include "actions/TakeSaveNothing.h"
#include "engine/Battle.h"
#include "ui/AttackDialog.h"
#include "ui/BattleBar.h"
#include "ui/BonusPenaltyDialog.h"
#include "ui/CombatantEditor.h"
#include "ui/DamageDialog.h"
#include "ui/ElidedLabel.h"
#include "ui/EventsDialog.h"
#include "ui/InterruptDialog.h"
#include "ui/MainWindow.h"
#include "ui/MoveDialog.h"
#include "ui/SurpriseDialog.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QToolTip>

#include <functional>
#include <memory>
#include <set>

namespace vesk::test {

namespace {

// The room a line box gives its text: its contents less the text margins and the two pixels it
// keeps clear on each side.
int TextRoom(QLineEdit& box) {
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.rect = box.rect();
    option.lineWidth =
        box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
    const QRect contents = box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box);
    const QMargins margins = box.textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * 2;
}

// The boxes of the program that take words, not numbers.
const std::set<QString> kTextBoxes = {"txtName", "txtAttacks", "txtDescription"};

}  // namespace

class LongTextsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Every number box shows -32768 whole, at the default font and at one a size larger (and a
    // box is no longer scrolled with the cursor past the last digit).
    void everyNumberBoxHoldsTheWidestNumber_data() {
        QTest::addColumn<double>("larger");
        QTest::newRow("default font") << 0.0;
        QTest::newRow("one size larger") << 1.0;
    }
    void everyNumberBoxHoldsTheWidestNumber() {
        QFETCH(double, larger);
        const QFont before = QApplication::font();
        QFont font = before;
        font.setPointSizeF(font.pointSizeF() + larger);
        QApplication::setFont(font);

        std::vector<std::unique_ptr<QWidget>> windows;
        windows.push_back(std::make_unique<MainWindow>());
        windows.push_back(std::make_unique<AttackDialog>());
        windows.push_back(std::make_unique<DamageDialog>());
        windows.push_back(std::make_unique<MoveDialog>());
        windows.push_back(std::make_unique<EventsDialog>());
        windows.push_back(std::make_unique<InterruptDialog>());
        windows.push_back(std::make_unique<BonusPenaltyDialog>());
        windows.push_back(std::make_unique<SurpriseDialog>());
        int checked = 0;
        QStringList narrow;
        for (const auto& window : windows) {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
                if (kTextBoxes.count(box->objectName()) != 0 || !box->isVisibleTo(window.get())) continue;
                const int wanted = QFontMetrics(box->font()).horizontalAdvance(QStringLiteral("-32768")) + 1;
                if (TextRoom(*box) < wanted) {
                    const QWidget* named = box->objectName().isEmpty() ? box->parentWidget() : box;
                    narrow << QString("%1 %2 (%3 < %4)")
                                  .arg(window->objectName(), named->objectName())
                                  .arg(TextRoom(*box))
                                  .arg(wanted);
                }
                ++checked;
            }
        }
        QApplication::setFont(before);
        QVERIFY2(narrow.isEmpty(), qPrintable(narrow.join(", ")));
        QVERIFY(checked > 40);
    }

    // A text longer than its label is cut with "…" and shown whole in the label's tooltip; the
    // label keeps the whole text, which Take logs.
    void aLongEventIsElidedWithItsWholeTextAsTooltip() {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Battle& battle = window.battle();
        battle.Prefs.AutoSave = false;
        const std::string text =
            "Reinforcements arrive from the north gate: twelve orcs with spears, two trolls with clubs "
            "and the shaman of the Black Hand, who curses everyone in sight";
        battle.EventCount = 1;
        battle.event(1) = BattleEvent{5, text};
        battle.State.Phase = 0;
        window.Run(Refresh);

        QApplication::processEvents();
        if (const QString dir = qEnvironmentVariable("VESK_SCREENSHOT_DIR"); !dir.isEmpty())
            window.grab().save(dir + "/long-event.png");

        auto* label = qobject_cast<ElidedLabel*>(window.battleBar().lblAction);
        QVERIFY(label != nullptr);
        QCOMPARE(label->text(), QString::fromStdString(text));
        const QString shown = label->ShownText();
        QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
        QVERIFY(QString::fromStdString(text).startsWith(shown.chopped(1)));
        QVERIFY(label->fontMetrics().horizontalAdvance(shown) <= label->contentsRect().width());

        QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), label->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(label, &hover);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QString::fromStdString(text));
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());

        // A text that fits is shown as it is and has no tooltip to add.
        battle.event(1).Description = "Gate opens";
        window.Run(Refresh);
        QCOMPARE(label->ShownText(), QStringLiteral("Gate opens"));
        QApplication::sendEvent(label, &hover);
        QVERIFY(!QToolTip::isVisible());

        battle.event(1).Description = text;
        window.Run(Refresh);
        Take(window.context());
        QVERIFY(battle.State.LogText.Text().find(text + ".") != std::string::npos);
    }

    // A name longer than the combatant list ends in "…" (the rows are as wide as the list) and
    // is read whole in the row's tooltip, typed or shown after a command.
    void aLongNameInTheListIsReadInItsTooltip() {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* list = window.findChild<QListWidget*>("lisCombatants");
        auto* add = window.findChild<QPushButton*>("cmdNew");
        QVERIFY(list != nullptr && add != nullptr);
        QTest::mouseClick(add, Qt::LeftButton);
        auto* name = window.findChild<QLineEdit*>("txtName");
        name->selectAll();
        const QString longName = "Gorbag, captain of the Tower of Cirith Ungol and keeper of its gate";
        QTest::keyClicks(name, longName);
        QCOMPARE(list->item(0)->toolTip(), longName);
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), longName);
        QCOMPARE(list->item(0)->toolTip(), longName);
        QVERIFY(list->fontMetrics().horizontalAdvance(longName) > list->viewport()->width());
        QCOMPARE(list->visualItemRect(list->item(0)).width(), list->visualItemRect(list->item(1)).width());
    }
};

}  // namespace vesk::test

QTEST_MAIN(vesk::test::LongTextsTest)
#include "LongTextsTest.moc"
