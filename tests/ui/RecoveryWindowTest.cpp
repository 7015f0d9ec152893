#include "storage/JournalFolder.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "ui/CombatantEditor.h"
#include "ui/MainMenus.h"
#include "ui/MainWindow.h"
#include "ui/Recovery.h"
#include "ui/support/DialogAnswers.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace vesk::test {

// The program killed in the middle of a battle, and started again.
class RecoveryWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<MainWindow> window_;

    std::string Folder() const { return folder_->path().toStdString(); }
    QStringList Entries(const QString& pattern) const { return QDir(folder_->path()).entryList({pattern}); }
    QStringList Names() const {
        QStringList names;
        for (int i = 0; i < window_->editor().lisCombatants->count(); ++i)
            names << window_->editor().lisCombatants->item(i)->text();
        return names;
    }

    // Runs the program as the game master does, and kills it once its journal holds the battle.
    void KillAPlayedProgram() {
        ChildProcess child({VESK_WINDOW_CRASH_CHILD, Folder()});
        QVERIFY(child.Started());
        QVERIFY(QTest::qWaitFor([&] { return !Entries("running-*.journal").isEmpty(); }, 60000));
        // The child says "ready" once its journal is synced; reading waits for the whole output,
        // so wait for a journal that holds the typed hits, then kill.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QString journal = folder_->filePath(Entries("running-*.journal").value(0));
                const auto brought = BringBack(test::ReadBytes(journal.toStdString()));
                return brought && brought->battle->CombatantCount == 2 &&
                       brought->battle->combatant(2).CurHp == 17;
            },
            60000));
        child.Kill();
    }

    // Starts the program again as main() does, answering the question that comes first.
    QString Restart(const QString& answer) {
        QString question;
        AnswerNextMessageBox(answer, &question);
        LeftBattle left = OfferLeftJournal(Folder());
        window_ = std::make_unique<MainWindow>();
        KeepJournal(*window_, Folder(), std::move(left));
        window_->show();
        if (!QTest::qWaitForWindowExposed(window_.get())) return "no window";
        return question;
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { folder_ = std::make_unique<QTemporaryDir>(); }
    void cleanup() {
        if (window_ && window_->journal() != nullptr) window_->journal()->Close();
        window_.reset();
    }

    void yesBringsBackTheBattleAndUndoGoesBackThroughItsSteps() {
        KillAPlayedProgram();
        QCOMPARE(
            Restart("&Yes"),
            QString("VESK was not closed properly. Bring back the battle as it stood after Edit Hp (Orc)?"));
        QCOMPARE(Names(), (QStringList{"Borin", "Orc"}));
        QCOMPARE(window_->editor().txtCurHp->text(), QString("17"));
        QCOMPARE(window_->windowTitle(), QString("VESK"));

        // The old journal went once this run's held the battle.
        const QStringList journals = Entries("running-*.journal");
        QCOMPARE(journals.size(), 1);
        QVERIFY(journals[0].startsWith(QString("running-%1-").arg(QCoreApplication::applicationPid())));

        QAction* undo = window_->menus().mnuEditUndo;
        QVERIFY(undo->isEnabled());
        QCOMPARE(undo->text(), QString("&Undo Edit Hp (Orc)"));
        QTest::keySequence(window_.get(), QKeySequence("Ctrl+Z"));
        QVERIFY(window_->editor().txtCurHp->text() != QString("17"));
        QCOMPARE(undo->text(), QString("&Undo Edit Name (Orc)"));
        QTest::keySequence(window_.get(), QKeySequence("Ctrl+Z"));
        QTest::keySequence(window_.get(), QKeySequence("Ctrl+Z"));
        QCOMPARE(Names(), (QStringList{"Borin"}));
        while (undo->isEnabled()) QTest::keySequence(window_.get(), QKeySequence("Ctrl+Z"));
        QCOMPARE(Names(), QStringList{});

        // Brought back, the battle is in no file: Exit asks before it is lost.
        while (window_->menus().mnuEditRedo->isEnabled())
            QTest::keySequence(window_.get(), QKeySequence("Ctrl+Y"));
        QCOMPARE(Names(), (QStringList{"Borin", "Orc"}));
        QString exitQuestion;
        AnswerNextMessageBox("Cancel", &exitQuestion);
        window_->close();
        QCOMPARE(exitQuestion,
                 QString("The battle has changed since it was last saved. Save it before exiting?"));
    }

    void noKeepsTheJournalAsideAndStartsAsToday() {
        KillAPlayedProgram();
        QVERIFY(Restart("&No").startsWith("VESK was not closed properly."));
        QCOMPARE(Names(), QStringList{});
        const QStringList kept = Entries("journal *.kept");
        QCOMPARE(kept.size(), 1);
        const auto brought = BringBack(test::ReadBytes(folder_->filePath(kept[0]).toStdString()));
        QVERIFY(brought);
        QCOMPARE(brought->battle->CombatantCount, std::int16_t{2});
        QCOMPARE(Entries("running-*.journal").size(), 1);  // this run's own

        // A clean exit leaves nothing to offer at the next start.
        window_->close();
        QVERIFY(!window_->isVisible());
        QCOMPARE(Entries("running-*.journal"), QStringList{});
        QVERIFY(!FindLeftJournal(Folder()));
    }

    // A journal whose first copy of the battle is damaged holds no battle: VESK says so and keeps
    // it aside, and starts as today.
    void aJournalThatHoldsNoWholeBattleIsToldAndKeptAside() {
        {
            QFile journal(folder_->filePath("running-1-1.journal"));
            QVERIFY(journal.open(QIODevice::WriteOnly));
            journal.write(
                "VESK journal 1\n\x05\x00\x00\x00\x01"
                "torn!");
        }
        const QString told = Restart("OK");
        const QStringList kept = Entries("journal *.kept");
        QCOMPARE(kept.size(), 1);
        QCOMPARE(told,
                 "VESK was not closed properly, and the battle it held cannot be brought back: its "
                 "journal is damaged. It is kept as " +
                     folder_->filePath(kept[0]) + ".");
        QCOMPARE(Names(), QStringList{});
        QCOMPARE(Entries("running-*.journal").size(), 1);  // this run's own
    }

    // A file where the journals' folder should be: one warning, and the battle is played on.
    void aJournalThatCannotBeWrittenIsToldOnceAndPlayGoesOn() {
        const QString notAFolder = folder_->filePath("VESK");
        QFile(notAFolder).open(QIODevice::WriteOnly);
        QString warning;
        AnswerNextMessageBox("OK", &warning);
        window_ = std::make_unique<MainWindow>();
        KeepJournal(*window_, notAFolder.toStdString(), OfferLeftJournal(notAFolder.toStdString()));
        window_->show();
        QVERIFY(QTest::qWaitFor([&] { return !warning.isEmpty(); }, 30000));
        QCOMPARE(warning, "Battle steps cannot be kept for recovery: Not a directory (" + notAFolder + ")");

        QString another;
        AnswerNextMessageBox("OK", &another);
        QTest::mouseClick(window_->editor().cmdNew, Qt::LeftButton);
        QTest::keyClicks(window_->editor().txtName, "Borin");
        window_->WarnOfJournalProblem("a second one");
        QTest::qWait(300);
        QCOMPARE(another, QString());
        QCOMPARE(Names(), (QStringList{"Borin"}));
    }
};

}  // namespace vesk::test

QTEST_MAIN(vesk::test::RecoveryWindowTest)
#include "RecoveryWindowTest.moc"
