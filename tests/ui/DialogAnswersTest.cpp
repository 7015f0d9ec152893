#include "ui/support/DialogAnswers.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

namespace vesk::test {

// A window with a text box and a window-wide shortcut, as the main window has.
struct ShortcutWindow {
    QWidget window;
    QLineEdit* box = new QLineEdit(&window);
    QAction* refresh = new QAction(QStringLiteral("Refresh"), &window);

    ShortcutWindow() {
        refresh->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
        window.addAction(refresh);
        (new QVBoxLayout(&window))->addWidget(box);
        window.show();
    }
};

// The harness that answers a test's dialogs and hands the keys back to the window after them.
// Each case plants the state a busy machine leaves behind, which an idle one seldom shows.
class DialogAnswersTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void answersAModalOnceTheKeysAreInIt_data() {
        QTest::addColumn<bool>("messageOverIt");
        QTest::newRow("due before the dialog is activated") << false;
        QTest::newRow("after a message over it closed") << true;
    }
    void answersAModalOnceTheKeysAreInIt() {
        QFETCH(bool, messageOverIt);
        ShortcutWindow main;
        QVERIFY(Activate(main.window));
        QDialog dialog(&main.window);
        auto* name = new QLineEdit(&dialog);
        name->setFocus();
        QPointer<QWidget> focused;
        const auto answer = [&focused](QWidget* modal) {
            focused = QApplication::focusWidget();
            static_cast<QDialog*>(modal)->reject();
        };
        if (messageOverIt) {
            // The dialog's check refuses what was typed with a message and stays open; offscreen,
            // nothing hands the activation back to it when the message closes.
            AnswerNextModal([answer](QWidget* modal) {
                AnswerNextMessageBox("OK");
                QMessageBox::warning(modal, QStringLiteral("VESK"), QStringLiteral("Refused"));
                AnswerNextModal(answer);
            });
        } else {
            AnswerNextModal(answer);
            // The machine is busy: the answer is due before the dialog, once shown, is activated.
            QTest::qSleep(50);
        }
        dialog.exec();
        QCOMPARE(focused.data(), name);
    }

    void activateHandsTheKeysBackHoweverTheDialogClosed_data() {
        QTest::addColumn<bool>("answeredOnceActive");
        QTest::newRow("answered once active") << true;
        QTest::newRow("closed before it was activated") << false;
    }
    void activateHandsTheKeysBackHoweverTheDialogClosed() {
        QFETCH(bool, answeredOnceActive);
        ShortcutWindow main;
        QVERIFY(Activate(main.window));
        main.box->setFocus();
        QDialog dialog(&main.window);
        if (answeredOnceActive) {
            AnswerNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
            dialog.exec();
            QVERIFY(QApplication::activeWindow() != &main.window);
        } else {
            // Closed at once; the activation the showing asked for comes after, to the hidden dialog.
            dialog.show();
            dialog.hide();
            QTRY_COMPARE(QApplication::activeWindow(), &dialog);
        }
        QVERIFY(Activate(main.window));
        QCOMPARE(QApplication::focusWidget(), main.box);
        QSignalSpy refreshed(main.refresh, &QAction::triggered);
        QTest::keySequence(main.box, QKeySequence(QStringLiteral("Ctrl+R")));
        QCOMPARE(refreshed.count(), 1);
    }
};

}  // namespace vesk::test

QTEST_MAIN(vesk::test::DialogAnswersTest)
#include "DialogAnswersTest.moc"
