// The timeline in the real main window: it follows the commands, chooses in the editor, opens
// the upkeep's preview, and is shown or hidden from the View menu as the settings remember.
#include "engine/Battle.h"
#include "support/Rolls.h"
#include "support/ScriptedDice.h"
#include "ui/BattleBar.h"
#include "ui/CombatantEditor.h"
#include "ui/MainMenus.h"
#include "ui/MainWindow.h"
#include "ui/QtSettingsStore.h"
#include "ui/TimelinePanel.h"
#include "ui/support/DialogAnswers.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <cstdlib>
#include <memory>

namespace vesk {

using test::InitiativeFor;

// Each test works on a new MainWindow from init, fills its battle directly, refreshes the screen
// and then uses the mouse as a player would. What the panel shows is compared as plain text lines.
class TimelineWindowTest : public QObject {
    Q_OBJECT

private:
    // Shared by all the tests and declared before window_, so it outlives the window that rolls
    // with it. A test queues its rolls just before the command that uses them.
    test::ScriptedDice dice_;
    std::unique_ptr<MainWindow> window_;

    MainWindow& W() { return *window_; }
    Battle& B() { return window_->battle(); }
    // Looked up afresh on each call, because some tests replace the window and an old pointer
    // would then dangle.
    QTreeView* View() { return test::Find<QTreeView>(window_.get(), "lisTimeline"); }

    std::unique_ptr<MainWindow> Open() {
        auto window = std::make_unique<MainWindow>(dice_);
        window->show();
        // Clicks are aimed by widget geometry, so the window has to be on screen first. QVERIFY
        // cannot be used in a function that returns a value, hence the warning.
        if (!QTest::qWaitForWindowExposed(window.get())) qWarning("window not exposed");
        return window;
    }

    // Phase 45, Grûk acting, the Orc bleeding, the Troll slowed by a lost initiative, one out.
    void MidBattle() {
        // The four records are made by the window's own New button and then overwritten through
        // the battle, so the editor's list has its rows as well.
        auto* cmdNew = test::Find<QPushButton>(window_.get(), "cmdNew");
        for (int i = 0; i < 4; ++i) QTest::mouseClick(cmdNew, Qt::LeftButton);
        // The return type is spelled out as a reference so that the Orc's and the Troll's further
        // fields are set in the battle's own records.
        auto set = [&](int row, const char* name, int next, int hp) -> Combatant& {
            Combatant& c = B().combatant(row);
            c.Name = name;
            c.NextAction = static_cast<std::int16_t>(next);
            c.CurHp = static_cast<std::int16_t>(hp);
            c.OptHp = 20;
            c.Delay = 20;
            c.WS = 5;
            return c;
        };
        set(1, "Grûk", 45, 20);
        Combatant& orc = set(2, "Orc", 47, 20);
        // With the Clot below this gives the preview its text: Hp 20 less 3 is 17, and a bleed of
        // 3 that clots by 1 to 2 leaves 2 to 1.
        orc.Bleed = 3;
        orc.Clot = 50;
        set(3, "Troll", 60, 20).LostInits = 1;
        set(4, "Fallen", 500, -3);
        // No test here answers a prompt, so it is switched off before any command runs.
        B().Prefs.PromptForLogActions = false;
        B().Prefs.AutoSave = false;
        B().State.Phase = 45;
        B().State.Last_Bleeding_Phase = 0;
        // No command has brought Grûk up, so the acting state is written by hand and must agree
        // with the record: number 1, its name, and a WsText of 5 like its WS.
        B().State.Acting_Combatant = 1;
        B().State.ActionText = "Grûk";
        B().State.WsText = "5";
        // Counts from 0, unlike the combatant numbers: 0 selects combatant 1.
        B().State.SelectedIndex = 0;
        // The battle was changed behind the widgets' backs; this brings the editor, the bar and
        // the timeline into line with it.
        W().screen().Refresh();
    }

    // What the panel shows, a line as "phase|what|marks", the highlighted one starred.
    QStringList Lines() {
        QStringList lines;
        const QAbstractItemModel& model = *View()->model();
        for (int row = 0; row < model.rowCount(); ++row) {
            // Only the acting combatant's line carries a background in the model, so a valid value
            // is enough to tell it apart.
            const bool current = model.index(row, 1).data(Qt::BackgroundRole).isValid();
            // The + binds tighter than <<, so each row is added as one string, such as
            // "*45|Grûk|". A preview line has all its text in column 0 and ends in two bars.
            lines << (current ? "*" : "") + model.index(row, 0).data().toString().trimmed() + "|" +
                         model.index(row, 1).data().toString().trimmed() + "|" +
                         model.index(row, 2).data().toString();
        }
        return lines;
    }

    // Finds the first row whose phase or name column starts with the text, so "Upkeep" means the
    // earliest upkeep. Column 0 is searched too because the preview's lines have their text there.
    // On -1 the model index made from it is invalid.
    int LineOf(const QString& what) {
        const QAbstractItemModel& model = *View()->model();
        for (int row = 0; row < model.rowCount(); ++row)
            for (int column : {0, 1})
                if (model.index(row, column).data().toString().trimmed().startsWith(what)) return row;
        qWarning("no line %s", qPrintable(what));
        return -1;
    }

    // The point is worked out once, before the first press, so the double-click hits the same
    // spot.
    void ClickLine(const QString& what, bool twice = false) {
        const QPoint at = View()->visualRect(View()->model()->index(LineOf(what), 1)).center();
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, at);
        if (twice) QTest::mouseDClick(View()->viewport(), Qt::LeftButton, {}, at);
    }

    // View > Timeline, clicked in the menu bar and then in the menu.
    void ClickViewTimeline(MainWindow& window) {
        QMenuBar* bar = window.menuBar();
        QMenu* view = window.menus().view;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(view->menuAction()).center());
        // The menu's items have a place to click only once it is open, so the test waits for it,
        // and below waits for it to close before the caller looks at the result.
        QTRY_VERIFY(view->isVisible());
        QTest::mouseClick(view, Qt::LeftButton, {},
                          view->actionGeometry(window.menus().mnuViewTimeline).center());
        QTRY_VERIFY(!view->isVisible());
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { window_ = Open(); }
    // The window goes first, so nothing can roll any more. A roll left in the queue would be dealt
    // to the next test, so a test must queue exactly as many as its commands use.
    void cleanup() {
        window_.reset();
        QCOMPARE(dice_.Remaining(), std::size_t{0});
    }

    void followsATakeAndKeepsTheUpkeepPreviewOpen() {
        MidBattle();
        // The Troll's NextAction is 60, but its lost initiative puts it at 70. Those who are out
        // show no phase, so Fallen's 500 does not appear.
        QCOMPARE(Lines(), QStringList({"*45|Grûk|", "47|Orc|", "50|Upkeep|", "70|Troll|lost initiative",
                                       "100|Upkeep|", "|Out|", "|Fallen|"}));
        QCOMPARE(View()->model()->index(2, 1).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("Orc: bleeds 3 (Hp 17), clots 1 to 2 (bleeding 1 to 2)"));

        ClickLine("Upkeep");
        // Rows 2 and 3: the upkeep at 50 and the line just opened beneath it.
        QCOMPARE(Lines().mid(2, 2),
                 QStringList({"50|Upkeep|", "Orc: bleeds 3 (Hp 17), clots 1 to 2 (bleeding 1 to 2)||"}));

        // Grûk takes its action: 45 + WS 5 + Delay 20 + 3, and the Orc comes up.
        dice_.Add(InitiativeFor(3));
        QTest::mouseClick(W().battleBar().cmdTake, Qt::LeftButton);
        QCOMPARE(
            Lines(),
            QStringList({"*47|Orc|", "50|Upkeep|", "Orc: bleeds 3 (Hp 17), clots 1 to 2 (bleeding 1 to 2)||",
                         "70|Troll|lost initiative", "73|Grûk|", "100|Upkeep|", "|Out|", "|Fallen|"}));
    }

    void aDoubleClickOnACombatantSelectsItInTheEditor() {
        MidBattle();
        CombatantEditor& editor = W().editor();
        QCOMPARE(editor.txtName->text(), QStringLiteral("Grûk"));
        // One click only marks the line; the editor keeps its combatant.
        ClickLine("Troll");
        QCOMPARE(editor.txtName->text(), QStringLiteral("Grûk"));
        ClickLine("Troll", true);
        QCOMPARE(editor.txtName->text(), QStringLiteral("Troll"));
        // The Troll is combatant 3, so its row in the list and the selected index are both 2.
        QCOMPARE(editor.lisCombatants->currentRow(), 2);
        QCOMPARE(B().State.SelectedIndex, 2);
        // The out, too, and the preview's lines name their combatant.
        ClickLine("Fallen", true);
        QCOMPARE(editor.txtName->text(), QStringLiteral("Fallen"));
        // Opens the preview, so that the next line has something to find.
        ClickLine("Upkeep");
        // The longer text matters: "Orc" alone would match the combatant's own line, which comes
        // first.
        ClickLine("Orc: bleeds", true);
        QCOMPARE(editor.txtName->text(), QStringLiteral("Orc"));
    }

    // A new combatant's name and two marks are shown whole, at the usual font and a large one.
    void aTypicalLineFitsItsColumnsAtTwoFontSizes() {
        const QFont usual = QApplication::font();
        // Twice the usual size catches columns whose widths are fixed in pixels instead of
        // measured from the font.
        for (int points : {usual.pointSize(), 2 * usual.pointSize()}) {
            QFont font = usual;
            font.setPointSize(points);
            // Set before the window is opened, so that the new widgets are built and laid out with
            // it.
            QApplication::setFont(font);
            window_ = Open();
            auto* cmdNew = test::Find<QPushButton>(window_.get(), "cmdNew");
            // The names lag the numbers by one: the eleventh combatant, given the marks below, is
            // found as "Unnamed Combatant 10".
            for (int i = 0; i < 11; ++i) QTest::mouseClick(cmdNew, Qt::LeftButton);
            Combatant& c = B().combatant(11);
            c.Stuns = 1;
            c.MustParry = "-20 1,";
            // Four digits make the phase column wide as well, so all three columns are tested with
            // long text.
            B().State.Phase = 1010;
            for (int row = 1; row <= 11; ++row) {
                B().combatant(row).NextAction = 1010;
                B().combatant(row).CurHp = 20;
            }
            W().screen().Refresh();
            const int line = LineOf("Unnamed Combatant 10");
            QCOMPARE(View()->model()->index(line, 2).data().toString(),
                     QStringLiteral("stunned, must parry"));
            // Qt's item painting keeps the focus frame margin plus one pixel free on each side of
            // the text. With a margin of 2 that is 2 * (2 + 1) = 6 pixels, and a cell narrower
            // than text plus this would cut it short.
            const int margins =
                2 * (View()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, View()) + 1);
            for (int column : {0, 1, 2}) {
                const QModelIndex cell = View()->model()->index(line, column);
                QVERIFY2(View()->visualRect(cell).width() >=
                             View()->fontMetrics().horizontalAdvance(cell.data().toString()) + margins,
                         qPrintable(QString("%1 pt, column %2").arg(points).arg(column)));
            }
        }
        // The font belongs to the whole application and would otherwise carry over into the tests
        // that follow.
        QApplication::setFont(usual);
    }

    // The panel never scrolls sideways, empty or full, and an event's text has the room the marks
    // do not need.
    void theColumnsFillThePanelAndWhatComesGetsTheRoom() {
        // Checked here while the battle is still empty, and again below with lines in it.
        QVERIFY(!View()->horizontalScrollBar()->isVisible());
        MidBattle();
        // Events count from 1 like the combatants, so the raised count is the new event's number.
        B().event(++B().EventCount) = BattleEvent{55, "Wolves howl in the distance"};
        W().screen().Refresh();
        QVERIFY(!View()->horizontalScrollBar()->isVisible());
        const int line = LineOf("Wolves");
        const int margins =
            2 * (View()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, View()) + 1);
        for (int column : {1, 2}) {
            const QModelIndex cell = View()->model()->index(line, column);
            QVERIFY2(View()->visualRect(cell).width() >=
                         View()->fontMetrics().horizontalAdvance(cell.data().toString()) + margins,
                     qPrintable(cell.data().toString()));
        }
        QCOMPARE(View()->model()->index(line, 2).data().toString(), QStringLiteral("event"));
        // The header's columns end where the view does.
        QHeaderView& header = *View()->header();
        // Ending short would leave an empty strip at the right, and ending beyond the edge would
        // bring the sideways scrolling back.
        QCOMPARE(header.sectionPosition(2) + header.sectionSize(2), View()->viewport()->width());
    }

    // A plain line shows the view's base, the current one its own background, the chosen one the
    // highlight (which the style may shade a little), in the timeline as in the combatant list.
    void everyLineIsDrawnOnItsOwnBackground() {
        MidBattle();
        // One click chooses the line without changing the editor, so the timeline now has all
        // three cases at once: Grûk current, the Orc plain and the Troll chosen.
        ClickLine("Troll");
        QListWidget& list = *W().editor().lisCombatants;
        const auto colourAt = [](QAbstractItemView& view, int row, int column) {
            const QRect cell = view.visualRect(view.model()->index(row, column));
            // A point three quarters across the cell at half height, away from the start of the
            // text: in a cell 100 pixels wide from x = 0 it is 99 - 25 = 74.
            return view.viewport()->grab().toImage().pixelColor(cell.right() - cell.width() / 4,
                                                                cell.center().y());
        };
        // Adds up the differences in red, green and blue: 4 off in each makes 12 and still passes,
        // 5 in one and 4 in the others does not.
        const auto near = [](const QColor& seen, const QColor& wanted) {
            return std::abs(seen.red() - wanted.red()) + std::abs(seen.green() - wanted.green()) +
                       std::abs(seen.blue() - wanted.blue()) <=
                   12;
        };
        // Palettes hold separate colours for active and inactive windows, and a test window may be
        // either, so the group is picked from the window's real state.
        const auto colour = [](const QWidget& view, QPalette::ColorRole role) {
            return view.palette().color(view.isActiveWindow() ? QPalette::Active : QPalette::Inactive, role);
        };
        const QColor current = QApplication::palette().color(QPalette::AlternateBase).darker(110);
        QCOMPARE(colourAt(*View(), LineOf("Grûk"), 1).rgb(), current.rgb());
        QCOMPARE(colourAt(*View(), LineOf("Orc"), 1).rgb(), colour(*View(), QPalette::Base).rgb());
        QVERIFY(near(colourAt(*View(), LineOf("Troll"), 1), colour(*View(), QPalette::Highlight)));
        // The editor's list still has Grûk selected in row 0, as a single click in the timeline
        // does not move it.
        QVERIFY(near(colourAt(list, 0, 0), colour(list, QPalette::Highlight)));
        QCOMPARE(colourAt(list, 1, 0).rgb(), colour(list, QPalette::Base).rgb());
    }

    void viewTimelineHidesAndShowsItAndARestartKeepsTheChoice() {
        // The settings go to a throwaway folder, so each run starts without a remembered choice.
        QTemporaryDir folder;
        const QString ini = folder.filePath("VESK.ini");
        {
            QtSettingsStore store(ini);
            W().UseSettings(store);
            MidBattle();
            auto* panel = test::Find<TimelinePanel>(window_.get(), "fraTimeline");
            QVERIFY(panel->isVisible());
            QVERIFY(W().menus().mnuViewTimeline->isChecked());
            // Taken while the panel is visible: hiding it must make the window narrower by at
            // least the panel's width, and showing it must bring back exactly this width.
            const int wide = W().width();

            ClickViewTimeline(W());
            QVERIFY(!panel->isVisible());
            QVERIFY(!W().menus().mnuViewTimeline->isChecked());
            QVERIFY2(W().width() <= wide - panel->width(), qPrintable(QString::number(W().width())));
            QCOMPARE(store.GetSetting("View", "Timeline", ""), std::string("0"));

            // Shown again after a Take made while hidden, it shows the battle as it is now.
            dice_.Add(InitiativeFor(3));
            QTest::mouseClick(W().battleBar().cmdTake, Qt::LeftButton);
            ClickViewTimeline(W());
            QVERIFY(panel->isVisible());
            QCOMPARE(W().width(), wide);
            // The Take moved Grûk from 45 to 73 while the panel was hidden, so the Orc at 47 now
            // leads.
            QCOMPARE(Lines().first(), QStringLiteral("*47|Orc|"));

            // Hidden once more, so that the ini file holds "0" when the window is opened again.
            ClickViewTimeline(W());
        }
        // Emptied first, because a bare assignment would build the new window while the old one
        // was still open.
        window_.reset();
        window_ = Open();
        QtSettingsStore store(ini);
        W().UseSettings(store);
        // The new window has been told nothing but the settings, so the hidden panel and the
        // unticked menu item can only come from the ini file.
        QVERIFY(!test::Find<TimelinePanel>(window_.get(), "fraTimeline")->isVisible());
        QVERIFY(!W().menus().mnuViewTimeline->isChecked());
        ClickViewTimeline(W());
        QVERIFY(test::Find<TimelinePanel>(window_.get(), "fraTimeline")->isVisible());
        // Read through a new store made from the same path, to show that the second choice has
        // replaced the "0".
        QCOMPARE(QtSettingsStore(ini).GetSetting("View", "Timeline", ""), std::string("1"));
    }
};

}  // namespace vesk

QTEST_MAIN(vesk::TimelineWindowTest)
#include "TimelineWindowTest.moc"
