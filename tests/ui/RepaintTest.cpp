// What a command repaints: a widget is painted once, by the event loop after the command, and
// only where what it shows changed.
#include "actions/ListOps.h"
#include "ui/CombatantEditor.h"
#include "ui/MainMenus.h"
#include "ui/MainWindow.h"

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

// Counts the paint events of one widget.
class PaintCount final : public QObject {
public:
    explicit PaintCount(QWidget& widget) : widget_(widget) { widget_.installEventFilter(this); }
    ~PaintCount() override { widget_.removeEventFilter(this); }
    PaintCount(const PaintCount&) = delete;
    PaintCount& operator=(const PaintCount&) = delete;

    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &widget_ && event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& widget_;
};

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
        PaintCount bar(*E().prgHp);
        auto* health = W().findChild<QGroupBox*>("fraHealth");
        QVERIFY(health != nullptr);
        PaintCount frame(*health);
        command(W());
        const int during = bar.paints + frame.paints;
        QVERIFY(E().prgHp->value() != shown);
        Repaint();
        QCOMPARE(during, 0);
        QCOMPARE(bar.paints, 1);
        QVERIFY(frame.paints <= 1);
    }
};

}  // namespace vesk::test

QTEST_MAIN(vesk::test::RepaintTest)
#include "RepaintTest.moc"
