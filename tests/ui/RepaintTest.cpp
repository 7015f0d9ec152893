// What a command repaints: a widget is painted once, by the event loop after the command.
#include "actions/ListOps.h"
#include "ui/CombatantEditor.h"
#include "ui/MainMenus.h"
#include "ui/MainWindow.h"
#include "ui/support/EventCount.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QStandardPaths>
#include <QTest>

#include <functional>
#include <memory>

namespace vesk::test {

// Runs the event loop until a round of it paints nothing more.
void Repaint() {
    for (int round = 0; round < 10; ++round) QApplication::processEvents();
}

class RepaintTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> window_;

    MainWindow& W() { return *window_; }
    CombatantEditor& E() { return window_->editor(); }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        window_ = std::make_unique<MainWindow>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanup() { window_.reset(); }

    // The hits bar painted itself at once when its value moved, with whatever of the window was
    // waiting to be painted, and the event loop painted it again after the command.
    void theHitsBarIsPaintedOnceAfterTheCommand_data() {
        using Step = std::function<void(MainWindow&)>;
        QTest::addColumn<Step>("before");
        QTest::addColumn<Step>("command");
        const Step nothing = [](MainWindow&) {};
        const Step backspace = [](MainWindow& window) {
            QTest::keyClick(window.editor().txtCurHp, Qt::Key_Backspace);
        };
        const Step undo = [](MainWindow& window) { window.menus().mnuEditUndo->trigger(); };
        QTest::newRow("a keystroke in the hits box") << nothing << backspace;
        QTest::newRow("undo of the keystroke") << backspace << undo;
    }
    void theHitsBarIsPaintedOnceAfterTheCommand() {
        using Step = std::function<void(MainWindow&)>;
        QFETCH(Step, before);
        QFETCH(Step, command);
        QVERIFY(NewCombatant(W().context()));
        for (QLineEdit* box : {E().txtOptHp, E().txtCurHp}) {
            box->setFocus(Qt::TabFocusReason);
            box->selectAll();
            QTest::keyClicks(box, "30");
        }
        QCOMPARE(E().prgHp->value(), 30);
        before(W());
        Repaint();
        const int shown = E().prgHp->value();
        EventCount bar(*E().prgHp, QEvent::Paint);
        auto* health = W().findChild<QGroupBox*>("fraHealth");
        QVERIFY(health != nullptr);
        EventCount frame(*health, QEvent::Paint);
        command(W());
        const int during = bar.count + frame.count;
        QVERIFY(E().prgHp->value() != shown);
        Repaint();
        QCOMPARE(during, 0);
        QCOMPARE(bar.count, 1);
        QVERIFY(frame.count <= 1);
    }
};

}  // namespace vesk::test

QTEST_MAIN(vesk::test::RepaintTest)
#include "RepaintTest.moc"
