/*
 * Tests where the bonus/penalty dialog opens, how it is closed and which keys its two boxes take.
 * Run blocks while the dialog is up, so a test that calls it first queues an answer with
 * AnswerNextModal; the answer works the live dialog and leaves what it saw in captured locals,
 * which are checked once Run has returned. The key filter test never runs the dialog and types
 * into its boxes directly.
 */
#include "actions/EffectEntryForm.h"
#include "support/FakeScreen.h"
#include "ui/BonusPenaltyDialog.h"
#include "ui/DialogSupport.h"
#include "ui/support/DialogAnswers.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

namespace vesk {

class DialogSupportTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void centresOnceThenReturnsWhereLeft() {
        BonusPenaltyDialog dialog;
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(dialog.isModal());
        QPoint first;
        test::AnswerNextModal([&](QWidget* modal) {
            first = modal->frameGeometry().center();
            modal->move(modal->pos() + QPoint(40, 30));
            test::Find<QPushButton>(modal, "cmdCancel")->click();
        });
        test::FakeScreen screen;
        EffectEntryForm form(screen, "Bonus/Penalty", {"", "1"});
        QVERIFY(!dialog.Run(form));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // Halving the frame and the screen area in whole pixels can round differently, so the
        // centres may lie up to two pixels apart.
        QVERIFY(qAbs(first.x() - area.center().x()) <= 2);
        QVERIFY(qAbs(first.y() - area.center().y()) <= 2);
        const QPoint moved = dialog.pos();

        QPoint second;
        // The same dialog object runs again; this answer reads its position before Escape closes
        // it, and must find it where the first answer's move by (40, 30) left it.
        test::AnswerNextModal([&](QWidget* modal) {
            second = modal->pos();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        QVERIFY(!dialog.Run(form));
        QCOMPARE(second, moved);
    }

    void enterAcceptsWhenBothTextsAreThere() {
        BonusPenaltyDialog dialog;
        bool focused = false;
        QString title;
        test::AnswerNextModal([&](QWidget* modal) {
            auto* amount = test::Find<QLineEdit>(modal, "txtBonusPenalty");
            focused = test::HoldsFocus(*amount);
            title = modal->windowTitle();
            QTest::keyClick(amount, Qt::Key_Return);
        });
        test::FakeScreen screen;
        EffectEntryForm form(screen, "Must Parry", {"+5", "2"});
        QVERIFY(dialog.Run(form));
        QVERIFY(focused);
        QCOMPARE(title, QString("Must Parry"));
        QCOMPARE(form.Texts().amount, std::string("+5"));
        QCOMPARE(form.Texts().rounds, std::string("2"));
    }

    void dialogBoxesUseTheKeyFilters() {
        BonusPenaltyDialog dialog;
        auto* rounds = test::Find<QLineEdit>(&dialog, "txtNumRounds");
        auto* amount = test::Find<QLineEdit>(&dialog, "txtBonusPenalty");
        int beeps = 0;
        SetBeepHandler([&beeps]() { ++beeps; });
        // The rounds box drops "-" and "x" with a beep each and keeps "2"; the amount box takes
        // "-7" whole, so the count stays at 2.
        QTest::keyClicks(rounds, "-2x");
        QCOMPARE(rounds->text(), QString("2"));
        QTest::keyClicks(amount, "-7");
        QCOMPARE(amount->text(), QString("-7"));
        QCOMPARE(beeps, 2);
        SetBeepHandler({});
    }
};

}  // namespace vesk

QTEST_MAIN(vesk::DialogSupportTest)
#include "DialogSupportTest.moc"
