/*
 * Saves, by menu and by autosave, to paths that cannot be written, and checks the message as well
 * as what must survive it. init builds a window with two combatants and scripted dice; a test then
 * sets the target, arms AnswerFileError and triggers the command inside FinishesUnaided, so that a
 * save waiting on a FIFO shows as a failure. The arming has to come first, since a timer answers
 * the message while the command is still running. Afterwards the battle, the window and the files
 * on disk are compared.
 */
#include "actions/ListOps.h"
#include "actions/RefreshFetch.h"
#include "engine/Battle.h"
#include "storage/BattleFile.h"
#include "support/Fifo.h"
#include "support/ScriptedDice.h"
#include "ui/BattleBar.h"
#include "ui/CombatantEditor.h"
#include "ui/MainMenus.h"
#include "ui/MainWindow.h"
#include "ui/support/DialogAnswers.h"
#include "ui/support/Files.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace vesk::test {

namespace {

// Content of the read-only file before the save; the tests compare it byte for byte, line ends
// included.
const QByteArray kPrevious = "\"KorvaTools - VESK - v1.0\"\r\n-1,0,0,0\r\n";

// `seen` tells a message that never came from one with unexpected content.
struct SeenBox {
    bool seen = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
};

// Notes the next message box and closes it with OK.
void AnswerFileError(SeenBox& seen) {
    // The handler runs later and writes through the reference, so `seen` must still exist when the
    // message comes up.
    AnswerNextModal([&seen](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) return;
        seen = {true, box->icon(), box->windowTitle(), box->text()};
        // A box without an OK button is rejected instead, so it closes either way and the command
        // can return.
        box->button(QMessageBox::Ok) != nullptr ? box->button(QMessageBox::Ok)->click() : box->reject();
    });
}

}  // namespace

// A failed save seen from the window: a critical message titled "VESK" that names the stage and
// the path, and nothing lost, neither the battle in memory nor the file that was there.
class WindowSaveFaultTest : public QObject {
    Q_OBJECT

private:
    ScriptedDice dice_;
    std::unique_ptr<MainWindow> window_;
    QTemporaryDir folder_;

    Battle& B() { return window_->battle(); }

    // A battle file the program must not replace: marked read-only, which it respects even for root.
    QString LockedFile() {
        const QString path = folder_.filePath("locked.txt");
        QFile file(path);
        // An empty path means that the file could not be made; callers check for it before they
        // use the path.
        if (!file.open(QIODevice::WriteOnly)) return {};
        file.write(kPrevious);
        file.close();
        // The write permission goes last, once the content is in the file.
        file.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        return path;
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        dice_ = ScriptedDice{};
        // Take rolls for initiative, so rolls must be waiting in the script.
        for (int i = 0; i < 10; ++i) dice_.Add(50);
        window_ = std::make_unique<MainWindow>(dice_);
        B().Prefs.PromptForLogActions = false;
        B().Prefs.AutoFetch = false;
        for (const char* name : {"Orc", "Elf"}) {
            const int row = ++B().CombatantCount;
            B().combatant(row).Name = name;
            B().combatant(row).CurHp = B().combatant(row).OptHp = 20;
            B().combatant(row).AT = 1;
        }
        window_->Run(SelectCombatant, 0);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanup() { window_.reset(); }

    void saveFromTheMenuReportsAndKeepsTheOldFile() {
        // The folder in this path is never created, so the three paths fail for different reasons:
        // no folder, a read-only file and a FIFO that nobody reads.
        const QString missing = folder_.filePath("no such folder/battle.txt");
        const QString locked = LockedFile();
        QVERIFY(!locked.isEmpty());
        const Fifo fifo(folder_.filePath("pipe.txt").toStdString());
        QVERIFY(fifo.Made());
        for (const QString& path : {missing, locked, QString::fromStdString(fifo.path())}) {
            B().State.LastFilename = path.toStdString();
            // With the path noted as the battle's own file, Save is expected to go straight to it:
            // the first modal must be the error message, not a file dialog.
            B().Files.SetOwnFile(B().State.BattleNumber, B().State.LastFilename);
            window_->ShowBattle();
            const std::string before = BattleFileText(B());
            SeenBox seen;
            AnswerFileError(seen);
            QVERIFY2(FinishesUnaided(path.toStdString(), [&] { window_->menus().mnuSave->trigger(); }),
                     qPrintable("Save blocked on " + path));
            QVERIFY2(seen.seen, qPrintable(path));
            QCOMPARE(seen.icon, QMessageBox::Critical);
            QCOMPARE(seen.title, QString("VESK"));
            QCOMPARE(seen.text, "Error opening file " + path);
            QCOMPARE(BattleFileText(B()), before);
            QCOMPARE(B().State.LastFilename, path.toStdString());
            // The caption carries the part after the last slash: a path ending in "no such
            // folder/battle.txt" gives "VESK - battle.txt".
            QCOMPARE(window_->windowTitle(), "VESK - " + path.section('/', -1));
        }
        QCOMPARE(Contents(locked), kPrevious);
        // A failed save must not create the folder it lacked.
        QVERIFY(!QFile::exists(folder_.filePath("no such folder")));
        QVERIFY(fifo.StillAFifo());
    }

    // Take moves the clock onto a due autosave whose file cannot be written: the error is shown,
    // and after it the clock has still brought up the next actor.
    void aFailedAutosaveDuringTakeLetsTheClockFinish_data() {
        QTest::addColumn<bool>("toFifo");
        QTest::newRow("read-only file") << false;
        QTest::newRow("FIFO") << true;
    }
    void aFailedAutosaveDuringTakeLetsTheClockFinish() {
        QFETCH(bool, toFifo);
        const Fifo fifo(folder_.filePath("auto-pipe.txt").toStdString());
        QVERIFY(fifo.Made());
        // Holds the autosave target of either row, so in the FIFO row it is not the locked file.
        const QString locked = toFifo ? QString::fromStdString(fifo.path()) : LockedFile();
        QVERIFY(!locked.isEmpty());
        B().Prefs.AutoSave = true;
        B().Files.SetAutosaveFile(B().State.RunNumber, locked.toStdString());
        // The battle's own file differs from the autosave file, so the checks at the end can tell
        // which of the two was touched.
        B().State.LastFilename = folder_.filePath("own.txt").toStdString();
        B().Files.SetOwnFile(B().State.BattleNumber, B().State.LastFilename);
        B().State.Phase = 0;
        B().State.Last_Bleeding_Phase = 0;
        // The Orc acts at 0 and the Elf at 15, so the clock has to pass the autosave due at 10 on
        // its way to the next actor.
        B().State.Next_AutoSave = 10;
        B().combatant(1).NextAction = 0;
        B().combatant(2).NextAction = 15;
        // Brings up the Orc as the acting combatant, which Take needs before it can charge anyone.
        window_->Run(Refresh);
        QCOMPARE(B().State.Acting_Combatant, std::int16_t{1});
        // A copy, not a reference: the comparison after Take would otherwise hold the Elf against
        // itself.
        const Combatant elf = B().combatant(2);

        BattleBar& bar = window_->battleBar();
        bar.txtWS->setText("12");
        SeenBox seen;
        AnswerFileError(seen);
        QVERIFY2(FinishesUnaided(locked.toStdString(), [&] { bar.cmdTake->click(); }),
                 "the autosave blocked");

        QVERIFY(seen.seen);
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.title, QString("VESK"));
        QCOMPARE(seen.text, "Error opening file " + locked);
        if (toFifo) {
            QVERIFY(fifo.StillAFifo());
        } else {
            QCOMPARE(Contents(locked), kPrevious);
        }
        // The clock went on from 10 to 15 after the error; had the error ended the run, the Elf
        // would not be acting.
        QCOMPARE(B().State.Phase, 15);
        QCOMPARE(B().State.Acting_Combatant, std::int16_t{2});
        // The due time moves from 10 to 20 although the write failed, which is beyond the phase
        // where the clock stops.
        QCOMPARE(B().State.Next_AutoSave, 20);
        QCOMPARE(bar.lblPhase->text(), QString("15"));
        QCOMPARE(bar.lblAction->text(), QString("Elf"));
        QCOMPARE(B().combatant(1).WS, std::int16_t{12});
        // The typed cost of 12 alone would leave the Orc at 12, ahead of the Elf; the rest of the
        // charge must carry it past 15.
        QVERIFY(B().combatant(1).NextAction > 15);
        QVERIFY(B().combatant(2) == elf);
        QCOMPARE(window_->windowTitle(), QString("VESK - own.txt"));
        // The failed autosave must not fall back on the battle's own file, which was named but
        // never written.
        QVERIFY(!QFile::exists(folder_.filePath("own.txt")));
    }
};

}  // namespace vesk::test

QTEST_MAIN(vesk::test::WindowSaveFaultTest)
#include "WindowSaveFaultTest.moc"
