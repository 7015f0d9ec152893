/*
 * Builds small battles by hand and checks the list a TimelinePanel makes of them: who acts when,
 * where the upkeep falls and who is out. Each test takes a fresh copy of the same battle, changes
 * what it needs, hands it to a panel and calls Refresh, because the rows are read from the battle
 * at that moment. Real mouse and key events then go to the tree view, and the outcome is read back
 * through the model's roles, PreviewOpen and the combatantChosen signal. The view is shown and
 * refreshed before any row is clicked, since a click needs the row's place on screen.
 */
#include "engine/Battle.h"
#include "ui/TimelinePanel.h"
#include "ui/support/DialogAnswers.h"

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTreeView>

namespace vesk {

class TimelinePanelTest : public QObject {
    Q_OBJECT

private:
    // Combatants are numbered from 1, so Grûk is 1, the Orc 2 and Fallen 3. At phase 40 this gives
    // five rows: 0 Grûk, 1 Orc, 2 Upkeep, 3 Out, 4 Fallen. The row numbers in the tests rest on
    // this order, so a change here moves them all.
    static Battle MidBattle() {
        Battle battle;
        battle.State.Phase = 40;
        auto add = [&](const char* name, int next, int hp) {
            Combatant& c = battle.combatant(++battle.CombatantCount);
            c.Name = name;
            c.NextAction = static_cast<std::int16_t>(next);
            c.CurHp = static_cast<std::int16_t>(hp);
            c.OptHp = 20;
            // A plain return of c would hand back a copy, and the Bleed set on the Orc below would
            // be lost.
            return std::ref(c);
        };
        add("Grûk", 45, 20);
        add("Orc", 47, 20).get().Bleed = 2;
        // Phase 10 has already gone by, but with Hp at -3 the combatant goes under Out instead of
        // among those to come.
        add("Fallen", 10, -3);
        battle.State.Acting_Combatant = 1;
        return battle;
    }

    static QString Cell(QTreeView& view, int row, int column) {
        return view.model()->index(row, column).data().toString();
    }

    // The row must be laid out on screen, as visualRect is empty otherwise. The rectangle is taken
    // once, so both presses land on the same point even if the first one changes the rows.
    static void ClickRow(QTreeView& view, int row, bool twice = false) {
        const QRect rect = view.visualRect(view.model()->index(row, 1));
        // A double-click is a click and then a second press, as the mouse sends it.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, rect.center());
        if (twice) QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, rect.center());
    }

private slots:
    // Sends the standard paths to Qt's test locations, so the user's own settings stay untouched.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void showsTheOrderTheCurrentActorAndTheOutApart() {
        Battle battle = MidBattle();
        TimelinePanel panel(battle);
        panel.resize(420, 300);
        panel.show();
        panel.Refresh();
        auto* view = test::Find<QTreeView>(&panel, "lisTimeline");
        // Three combatants, one upkeep and the Out heading.
        QCOMPARE(view->model()->rowCount(), 5);
        QCOMPARE(Cell(*view, 0, 0), QStringLiteral("45"));
        QCOMPARE(Cell(*view, 0, 1), QStringLiteral("Grûk"));
        QCOMPARE(Cell(*view, 2, 1), QStringLiteral("Upkeep"));
        // The tooltip works out the result ahead of time: Hp 20 less a bleed of 2 gives 18.
        QCOMPARE(view->model()->index(2, 1).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("Orc: bleeds 2 (Hp 18)"));
        QCOMPARE(Cell(*view, 3, 1), QStringLiteral("Out"));
        QCOMPARE(Cell(*view, 4, 1), QStringLiteral("Fallen"));
        QVERIFY(view->model()->index(0, 1).data(Qt::FontRole).value<QFont>().bold());
        QVERIFY(!view->model()->index(1, 1).data(Qt::FontRole).value<QFont>().bold());

        // After the next command the order follows the battle.
        battle.combatant(1).NextAction = 60;
        // Grûk at 60 now comes after the upkeep, so the rows run Orc, Upkeep, Grûk, and bold moves
        // to the Orc with the acting combatant.
        battle.State.Acting_Combatant = 2;
        panel.Refresh();
        QCOMPARE(Cell(*view, 0, 1), QStringLiteral("Orc"));
        QVERIFY(view->model()->index(0, 1).data(Qt::FontRole).value<QFont>().bold());
        QCOMPARE(Cell(*view, 2, 1), QStringLiteral("Grûk"));
    }

    void aClickOpensTheUpkeepPreviewAndADoubleClickChoosesACombatant() {
        Battle battle = MidBattle();
        TimelinePanel panel(battle);
        panel.resize(420, 300);
        panel.show();
        panel.Refresh();
        auto* view = test::Find<QTreeView>(&panel, "lisTimeline");
        // The spy only records signals sent after this point, and takeFirst below removes each one
        // it reads, so every check sees the newest choice.
        QSignalSpy chosen(&panel, &TimelinePanel::combatantChosen);

        ClickRow(*view, 2);
        QVERIFY(panel.PreviewOpen());
        // The preview puts one line under the upkeep, at row 3, and pushes Out and Fallen down to
        // rows 4 and 5.
        QCOMPARE(view->model()->rowCount(), 6);
        QCOMPARE(Cell(*view, 3, 0).trimmed(), QStringLiteral("Orc: bleeds 2 (Hp 18)"));
        // The preview's text lies in column 0 and runs across the whole width, which is why it is
        // read from there and not from the name column.
        QVERIFY(view->isFirstColumnSpanned(3, {}));
        QCOMPARE(chosen.count(), 0);
        ClickRow(*view, 2);
        QVERIFY(!panel.PreviewOpen());
        QCOMPARE(view->model()->rowCount(), 5);

        // Row 1 is the Orc, and the signal carries its combatant number, 2, not the row. A count
        // of 1 shows that the single click before the double-click chose nobody.
        ClickRow(*view, 1, true);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.takeFirst().at(0).toInt(), 2);
        // Row 4 is Fallen again only because the preview was closed above; with it open, that row
        // would be the Out heading.
        ClickRow(*view, 4, true);
        QCOMPARE(chosen.takeFirst().at(0).toInt(), 3);

        // Enter on a line chooses as the double-click does, and opens the upkeep.
        view->setFocus();
        // Return works on the current row, so it is set first: row 0 is Grûk, number 1. Two steps
        // down then reach the upkeep at row 2.
        view->setCurrentIndex(view->model()->index(0, 0));
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(chosen.takeFirst().at(0).toInt(), 1);
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(panel.PreviewOpen());
    }

    // A combatant hidden from the players carries the combatant list's mark here too.
    void aHiddenCombatantIsMarkedAsInTheList() {
        Battle battle = MidBattle();
        battle.combatant(2).HiddenFromPlayers = true;
        battle.combatant(3).HiddenFromPlayers = true;
        TimelinePanel panel(battle);
        panel.show();
        panel.Refresh();
        auto* view = test::Find<QTreeView>(&panel, "lisTimeline");
        for (int row : {1, 4}) {  // the Orc coming, the fallen one out
            const QModelIndex name = view->model()->index(row, 1);
            QVERIFY2(!name.data(Qt::DecorationRole).value<QIcon>().isNull(), qPrintable(Cell(*view, row, 1)));
            QVERIFY(name.data(Qt::FontRole).value<QFont>().italic());
            QVERIFY(name.data(Qt::ToolTipRole).toString().endsWith("\nHidden from players"));
        }
        // The counter-check: a visible combatant has no icon, no italics and a tooltip of the bare
        // name.
        const QModelIndex gruk = view->model()->index(0, 1);
        QVERIFY(gruk.data(Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(!gruk.data(Qt::FontRole).value<QFont>().italic());
        QCOMPARE(gruk.data(Qt::ToolTipRole).toString(), QStringLiteral("Grûk"));
    }

    // The upkeep's tooltip says that it touches nobody; a click opens that line too.
    void aClickOnAnUpkeepThatTouchesNobodyOpensItsLine() {
        Battle battle = MidBattle();
        battle.combatant(2).Bleed = 0;
        TimelinePanel panel(battle);
        panel.resize(420, 300);
        panel.show();
        panel.Refresh();
        auto* view = test::Find<QTreeView>(&panel, "lisTimeline");
        QCOMPARE(view->model()->index(2, 1).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("Nobody bleeds or heals."));
        // Counted before the click, so the test asks only that the preview adds one line and takes
        // it away again.
        const int lines = view->model()->rowCount();
        ClickRow(*view, 2);
        QVERIFY(panel.PreviewOpen());
        QCOMPARE(view->model()->rowCount(), lines + 1);
        QCOMPARE(Cell(*view, 3, 0).trimmed(), QStringLiteral("Nobody bleeds or heals."));
        ClickRow(*view, 2);
        QCOMPARE(view->model()->rowCount(), lines);
    }

    // The view and anything else that reads the model count on Qt's contract for item models:
    // Qt's own tester checks it after every change the panel makes, as the battle moves on.
    void theModelKeepsTheItemModelContractThroughEveryChange() {
        Battle battle = MidBattle();
        battle.combatant(2).HiddenFromPlayers = true;
        TimelinePanel panel(battle);
        panel.resize(420, 300);
        panel.show();
        auto* view = test::Find<QTreeView>(&panel, "lisTimeline");
        // Attached before the first Refresh, so that filling the empty model is watched too. In
        // QtTest mode a broken rule fails the running test.
        QAbstractItemModelTester tester(view->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        panel.Refresh();
        QCOMPARE(view->model()->rowCount(), 5);
        // The same lines in a new order, then the preview's line in and out again.
        battle.combatant(1).NextAction = 60;
        battle.State.Acting_Combatant = 2;
        panel.Refresh();
        QCOMPARE(Cell(*view, 0, 1), QStringLiteral("Orc"));
        // After the reordering row 1 is the upkeep, since the Orc at 47 comes before it and Grûk
        // at 60 after it.
        ClickRow(*view, 1);
        QVERIFY(panel.PreviewOpen());
        ClickRow(*view, 1);
        QVERIFY(!panel.PreviewOpen());
        // Many more combatants, then none at all.
        for (int i = 0; i < 30; ++i) {
            Combatant& c = battle.combatant(++battle.CombatantCount);
            c.Name = "Wolf " + std::to_string(i);
            c.NextAction = static_cast<std::int16_t>(41 + i);
            // Every third one, from i = 0 to 27, is out: 10 of the 30. The refresh so has to add
            // rows both above and below the Out heading.
            c.CurHp = static_cast<std::int16_t>(i % 3 == 0 ? -1 : 10);
            c.OptHp = 10;
        }
        panel.Refresh();
        QVERIFY(view->model()->rowCount() > 30);
        // The old records stay where they are and only the count drops, so the panel has to go by
        // the count. With nobody left, the upkeep and Out lines vanish as well.
        battle.CombatantCount = 0;
        panel.Refresh();
        QCOMPARE(view->model()->rowCount(), 0);
    }
};

}  // namespace vesk

// Supplies main() and runs the private slots as tests. The moc file is included below because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(vesk::TimelinePanelTest)
#include "TimelinePanelTest.moc"
