/*
 * Opens or appends paths that hold no readable battle, from the menus of a window, and checks the
 * message and that nothing else changed. Each test hands its path to Check, which notes the state,
 * arms AnswerInTurn, triggers the command and compares. The answers run from timers while the
 * command waits in its modals, and each handler arms the next one before it lets its own dialog
 * go. What they see comes back through a SeenBox and a list of problems, both owned by Check.
 */
#include "actions/ListOps.h"
#include "engine/Battle.h"
#include "storage/BattleFile.h"
#include "support/Fifo.h"
#include "support/LogRtf.h"
#include "support/ScriptedDice.h"
#include "ui/CombatantEditor.h"
#include "ui/MainMenus.h"
#include "ui/MainWindow.h"
#include "ui/support/DialogAnswers.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <memory>

namespace vesk::test {

namespace {

// NoIcon is none of the icons the tests expect, so a message that never came fails the comparison
// in Check.
struct SeenBox {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
};

// Answers the modals that come up one after another: the question with Yes when there is one,
// then the file dialog with `path`, then the message that follows, which is noted and closed.
void AnswerInTurn(bool asked, const QString& path, QStringList& problems, SeenBox& seen) {
    // The handlers run after this function has returned, so they carry pointers to the caller's
    // objects; both must outlive the last modal.
    QStringList* noted = &problems;
    SeenBox* box = &seen;
    auto message = [noted, box](QWidget* modal) {
        auto* shown = qobject_cast<QMessageBox*>(modal);
        if (shown == nullptr) {
            *noted << "expected the message, got " + modal->windowTitle();
            // The wrong dialog is still closed, so that the command can go on and the test can
            // report the problem.
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
            return;
        }
        *box = {shown->icon(), shown->text()};
        shown->button(QMessageBox::Ok)->click();
    };
    auto file = [noted, path, message](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr) {
            *noted << "expected the file dialog, got " + modal->windowTitle();
            if (auto* other = qobject_cast<QDialog*>(modal)) other->reject();
            return;
        }
        // Armed before the path is chosen, so that a timer is already waiting when the message
        // comes up.
        AnswerNextModal(message);
        ChooseFile(*dialog, path);
    };
    if (!asked) {
        AnswerNextModal(file);
        return;
    }
    AnswerNextModal([noted, file](QWidget* modal) {
        auto* question = qobject_cast<QMessageBox*>(modal);
        // The question is known by its exact text; a different message box here counts as a
        // problem and is rejected, not answered with Yes.
        if (question == nullptr || question->text() != "Really load over current data?") {
            *noted << "expected the question, got " + modal->windowTitle();
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
            return;
        }
        AnswerNextModal(file);
        question->button(QMessageBox::Yes)->click();
    });
}

}  // namespace

// Files that cannot be read, or are no battle files, seen from the window: the message comes at
// once, and the battle, its list, its log and the caption stay as they were.
class WindowReadFaultTest : public QObject {
    Q_OBJECT

private:
    ScriptedDice dice_;
    std::unique_ptr<MainWindow> window_;
    QTemporaryDir folder_;

    Battle& B() { return window_->battle(); }

    // Triggers the command and demands this icon and text with the battle unchanged. `asked` says
    // whether the question about loading over current data comes first: true for Open, false for
    // Append.
    void Check(QAction* command, bool asked, const QString& path, QMessageBox::Icon icon,
               const QString& text) {
        // These three are copies taken before the command, so later changes in the battle cannot
        // alter what is compared.
        const std::string before = BattleFileText(B());
        const std::string log = B().State.LogText.Text();
        const QString caption = window_->windowTitle();
        QStringList problems;
        SeenBox seen;
        // The answers must be armed before the trigger, because the command does not get past its
        // modals without them.
        AnswerInTurn(asked, path, problems, seen);
        QVERIFY2(FinishesUnaided(path.toStdString(), [&] { command->trigger(); }),
                 qPrintable("the command blocked on " + path));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        QCOMPARE(seen.icon, icon);
        QCOMPARE(seen.text, text);
        QCOMPARE(BattleFileText(B()), before);
        QCOMPARE(B().State.LogText.Text(), log);
        QCOMPARE(window_->windowTitle(), caption);
        // Two is the count of rows made in init, Orc and Elf; a partly applied load or append
        // would change it.
        QCOMPARE(Find<QListWidget>(window_.get(), "lisCombatants")->count(), 2);
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        dice_ = ScriptedDice{};
        window_ = std::make_unique<MainWindow>(dice_);
        for (const char* name : {"Orc", "Elf"}) {
            // Combatants count from 1: the increment comes first, so Orc gets row 1 and Elf row 2.
            const int row = ++B().CombatantCount;
            B().combatant(row).Name = name;
            B().combatant(row).CurHp = B().combatant(row).OptHp = 20;
            B().combatant(row).AT = 1;
        }
        B().State.LastFilename = folder_.filePath("own.txt").toStdString();
        B().State.LogText.Replace(test::LogEntry(0, "Battle begun!"));
        // The battle as VESK read it from its own file: there is nothing to save.
        B().Files.SetOwnFile(B().State.BattleNumber, B().State.LastFilename);
        // SavedText has to be taken after the rows and the log are filled in; taken earlier, the
        // remembered text would differ from the battle and count as unsaved changes.
        B().Files.Remember(B().State.LastFilename, SavedText(B()));
        B().State.Caption = "VESK - own.txt";
        window_->Run(SelectCombatant, 0);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanup() { window_.reset(); }

    void openOfAFifoChangesNothing() {
        // Opening a FIFO for reading normally waits until somebody opens it for writing, and
        // nobody does here. FinishesUnaided in Check is what turns such a wait into a failure.
        const Fifo fifo(folder_.filePath("pipe.txt").toStdString());
        QVERIFY(fifo.Made());
        const QString path = QString::fromStdString(fifo.path());
        Check(window_->menus().mnuOpen, true, path, QMessageBox::Critical, "Error opening file " + path);
        QVERIFY(fifo.StillAFifo());
    }

    void openOfAnotherFormatKeepsTheLog() {
        const QString path = folder_.filePath("letter.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file can be opened and read, and its second line has the form of a battle file's
        // row; the first line is what marks it as foreign. Hence a warning about the format, not a
        // critical read error.
        file.write("\"Dear Sir\"\r\n-1,0,0,0\r\n");
        file.close();
        Check(window_->menus().mnuOpen, true, path, QMessageBox::Warning,
              "Error: file is of incorrect format.");
    }

    void appendOfAFileThatFailsToReadKeepsTheBattle() {
        // Nothing is mapped at address 0 of this very process, so its first byte cannot be read.
        const QString path = QString("/proc/%1/mem").arg(::getpid());
        // Opening this path works and the first read fails, so the expected text says "reading
        // from" where the FIFO test has "opening".
        Check(window_->menus().mnuAppend, false, path, QMessageBox::Critical,
              "Error reading from file " + path);
    }
};

}  // namespace vesk::test

QTEST_MAIN(vesk::test::WindowReadFaultTest)
#include "WindowReadFaultTest.moc"
