/*
 * Drives the main window through its keys, menus and dialogs to check that saving and exiting
 * never discard or overwrite a battle without asking. Before each test a battle file is written
 * and its path is put into a settings file, from which a new window is restored, so the window
 * knows a last file name but holds an empty battle. Each dialog's answer is set up before the
 * action that opens it, and a list of problems gathers what went wrong inside the answers. The
 * checks compare dialog texts, file contents, the title and the shutdown signal.
 */
#include "engine/Battle.h"
#include "storage/BattleFile.h"
#include "support/Fixture.h"
#include "ui/CombatantEditor.h"
#include "ui/MainMenus.h"
#include "ui/MainWindow.h"
#include "ui/QtSettingsStore.h"
#include "ui/support/DialogAnswers.h"
#include "ui/support/Files.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace vesk::test {

class SaveAndExitWindowTest : public QObject {
    Q_OBJECT

private:
    // One folder serves all tests of the class, so init has to put yesterday.txt and settings.ini
    // back to a known state each time.
    QTemporaryDir folder_;
    std::unique_ptr<MainWindow> window_;
    QString yesterday_;

    MainWindow& W() { return *window_; }

    // A new roster entry, made and named at the keyboard.
    void TypeNewCombatant(const QString& name) {
        QTest::mouseClick(W().editor().cmdNew, Qt::LeftButton);
        QTest::keyClicks(W().editor().txtName, name);
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The program as it starts the day after: the settings remember yesterday's battle file.
    void init() {
        Fixture old;
        old.AddCombatant("Yesterday's Troll");
        yesterday_ = folder_.filePath("yesterday.txt");
        QFile file(yesterday_);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(BattleFileText(old.battle)));
        file.close();
        const QString ini = folder_.filePath("settings.ini");
        // Removed before the store opens the path, so no setting from an earlier test is carried
        // over.
        QFile::remove(ini);
        QtSettingsStore settings(ini);
        settings.SaveSetting("Startup", "LastFilename", yesterday_.toStdString());

        window_ = std::make_unique<MainWindow>();
        RestoreWindowSettings(*window_, window_->battle().State, settings);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanup() { window_.reset(); }

    void ctrlSAfterARestartAsksInsteadOfOverwritingYesterdaysBattle() {
        const QByteArray before = Contents(yesterday_);
        TypeNewCombatant("Today's Orc");
        // The bare title shows that the remembered name does not count as the battle's own file.
        QCOMPARE(W().windowTitle(), QString("VESK"));

        QStringList problems;
        QString proposed;
        QString title;
        AnswerDialog(
            "cdlGeneric",
            [&](QDialog& dialog) {
                title = dialog.windowTitle();
                // For another kind of dialog, or an empty selection, proposed stays empty and the
                // comparison below fails instead of crashing.
                if (auto* files = qobject_cast<QFileDialog*>(&dialog))
                    proposed = files->selectedFiles().value(0);
                // Rejected, the first save must leave yesterday's file byte for byte as it was.
                dialog.reject();
            },
            problems);
        QTest::keySequence(&W(), QKeySequence("Ctrl+S"));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        QCOMPARE(title, QString("Save combat as"));
        QCOMPARE(proposed, yesterday_);
        QCOMPARE(Contents(yesterday_), before);

        const QString today = folder_.filePath("today.txt");
        AnswerDialog(
            "cdlGeneric",
            [this](QDialog& dialog) {
                // Typed once the dialog has read the folder, which would otherwise put the
                // proposed name back into the box when it is done.
                auto* model = dialog.findChild<QFileSystemModel*>();
                (void)QTest::qWaitFor(
                    [&] { return model != nullptr && model->rowCount(model->index(folder_.path())) > 0; },
                    3000);
                QTest::qWait(50);
                auto* name = Find<QLineEdit>(&dialog, "fileNameEdit");
                // The box holds the proposed name; selecting it makes the typed name replace it.
                name->selectAll();
                QTest::keyClicks(name, "today.txt");
                QTest::keyClick(name, Qt::Key_Return);
                // If Return did not accept the name, the dialog is closed here so that the test
                // fails on the missing file instead of hanging.
                if (dialog.isVisible()) dialog.reject();
            },
            problems);
        // Offscreen, the window is not reactivated when a dialog closes.
        QVERIFY(Activate(W()));
        QTest::keySequence(&W(), QKeySequence("Ctrl+S"));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        QCOMPARE(Contents(today), QByteArray::fromStdString(BattleFileText(W().battle())));
        QCOMPARE(Contents(yesterday_), before);
        QCOMPARE(W().windowTitle(), QString("VESK - today.txt"));
    }

    // Exit from the menu and the close box (what the window system's close box asks for).
    void exitAsksBeforeAChangedBattleIsThrownAway_data() {
        // The test runs once for each row, with init and cleanup around each run, so both ways out
        // start from a fresh window.
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("menu") << true;
        QTest::newRow("close box") << false;
    }
    void exitAsksBeforeAChangedBattleIsThrownAway() {
        QFETCH(bool, fromMenu);
        TypeNewCombatant("Today's Orc");
        // One spy counts over all three attempts: 0 after Cancel, 0 after the cancelled save, 1
        // after No.
        QSignalSpy shutdown(window_.get(), &MainWindow::shuttingDown);
        const auto exit = [&] {
            if (fromMenu) {
                W().menus().mnuExit->trigger();
            } else {
                W().close();
            }
        };
        QStringList problems;
        QString question;
        AnswerMessage("Cancel", problems, &question);
        exit();
        QCOMPARE(question,
                 QString("The battle has changed since it was last saved. Save it before exiting?"));
        QVERIFY(W().isVisible());
        QCOMPARE(shutdown.count(), 0);

        // Yes on a battle without a file of its own asks for one; a cancelled save does not exit.
        AnswerNextModal([&problems](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box == nullptr || box->button(QMessageBox::Yes) == nullptr) {
                problems << "no question with a Yes button";
                // Closed even when it is the wrong box, since a modal left open would keep exit()
                // from returning.
                modal->close();
                return;
            }
            // Set up before Yes is clicked, because that click leads straight to the file dialog.
            AnswerDialog(
                "cdlGeneric", [](QDialog& dialog) { dialog.reject(); }, problems);
            box->button(QMessageBox::Yes)->click();
        });
        exit();
        QVERIFY(W().isVisible());
        QCOMPARE(shutdown.count(), 0);

        AnswerMessage("&No", problems);
        exit();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        QVERIFY(!W().isVisible());
        QCOMPARE(shutdown.count(), 1);
    }
};

}  // namespace vesk::test

// QTEST_MAIN creates the QApplication the widgets need. The moc include below it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(vesk::test::SaveAndExitWindowTest)
#include "SaveAndExitWindowTest.moc"
