// The Edit menu and the history window, worked at the keyboard and with the mouse.
#include "engine/Battle.h"
#include "engine/History.h"
#include "support/ScriptedDice.h"
#include "ui/BattleBar.h"
#include "ui/CombatantEditor.h"
#include "ui/MainMenus.h"
#include "ui/MainWindow.h"
#include "ui/support/DialogAnswers.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace vesk::test {

// Each test makes steps through the window's own buttons and boxes, then undoes and redoes them by
// menu, shortcut or history window, and compares the menu captions, the boxes and the battle's
// records with what they were.
class UndoWindowTest : public QObject {
    Q_OBJECT

private:
    // Outlives the window that rolls with it, being declared first. It is shared by all the tests.
    ScriptedDice dice_;
    std::unique_ptr<MainWindow> window_;

    MainWindow& W() { return *window_; }
    MainMenus& M() { return W().menus(); }
    CombatantEditor& E() { return W().editor(); }
    Battle& B() { return W().battle(); }

    // New selects the combatant it makes, so the typed name goes to that one.
    void TypeNewCombatant(const QString& name) {
        QTest::mouseClick(E().cmdNew, Qt::LeftButton);
        TypeKeys(*E().txtName, name);
    }

    // Presses keys in a box that holds the focus, as the game master would while typing.
    void PressIn(QWidget* box, const QKeySequence& keys) {
        // A box can hold the focus only in an active window, and both may arrive late, hence the
        // retry. Keys sent earlier might miss the shortcuts that are being tested.
        QVERIFY(Activate(W()));
        box->setFocus();
        QTRY_VERIFY(HoldsFocus(*box));
        QTest::keySequence(box, keys);
    }

    // A running battle in which Grûk acts: Grûk and Orc 2 typed in, the clock started by Refresh.
    void StartBattle() {
        TypeNewCombatant(QString::fromUtf8("Gr\u00fbk"));
        TypeNewCombatant("Orc 2");
        for (int row = 1; row <= 2; ++row) B().combatant(row).CurHp = B().combatant(row).OptHp = 20;
        // The clock starts at 1 and Grûk is due at 2, before Orc 2 at 4, so Grûk is the one who
        // comes up.
        B().combatant(1).NextAction = 2;
        B().combatant(2).NextAction = 4;
        B().State.Phase = 1;
        // This only redraws the screen after the direct changes. The button clicked next is the
        // Refresh command, which runs the clock and is a step that can be undone.
        W().screen().Refresh();
        QTest::mouseClick(W().battleBar().cmdRefresh, Qt::LeftButton);
        QCOMPARE(QString::fromStdString(B().State.ActionText), QString::fromUtf8("Gr\u00fbk"));
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init() {
        // More rolls than a test needs, and all alike, so none has to count them and any left over
        // do no harm to the next.
        for (int i = 0; i < 100; ++i) dice_.Add(50);
        window_ = std::make_unique<MainWindow>(dice_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        M().mnuPrompt->trigger();
        M().mnuAutosave->trigger();
    }

    void cleanup() { window_.reset(); }

    // Follows the captions through a Take, its undo and a new edit: Undo names the last step in
    // force and Redo the one just taken back.
    void captionsNameTheStepAndGreyWhenThereIsNone() {
        QVERIFY(!M().mnuEditUndo->isEnabled());
        QVERIFY(!M().mnuEditRedo->isEnabled());
        QCOMPARE(M().mnuEditUndo->text(), QString("&Undo"));
        StartBattle();
        QTest::mouseClick(W().battleBar().cmdTake, Qt::LeftButton);
        QCOMPARE(M().mnuEditUndo->text(), QString::fromUtf8("&Undo Take (Gr\u00fbk)"));
        QVERIFY(M().mnuEditUndo->isEnabled());
        QVERIFY(!M().mnuEditRedo->isEnabled());

        M().mnuEditUndo->trigger();
        QCOMPARE(M().mnuEditRedo->text(), QString::fromUtf8("&Redo Take (Gr\u00fbk)"));
        QVERIFY(M().mnuEditRedo->isEnabled());
        // With the Take undone, the step before it is the Refresh clicked in StartBattle.
        QCOMPARE(M().mnuEditUndo->text(), QString("&Undo Refresh"));
        // What the window shows follows: Grûk acts again.
        QCOMPARE(W().battleBar().lblAction->text(), QString::fromUtf8("Gr\u00fbk"));

        // A name with an ampersand is shown as typed, not as a mnemonic.
        QTest::keyClicks(E().txtName, " & Co");
        QCOMPARE(M().mnuEditUndo->text(), QString::fromUtf8("&Undo Edit Name (Gr\u00fbk && Co)"));
        // A new edit after an undo drops the steps that could have been redone.
        QVERIFY(!M().mnuEditRedo->isEnabled());
    }

    // A long name is cut in the Edit menu, which keeps to the width of a short one.
    void aLongNameIsCutInTheEditMenu() {
        TypeNewCombatant(QString(200, QChar(u'W')));
        // 31 letters and the ellipsis make 32 characters, however long the name is.
        QCOMPARE(M().mnuEditUndo->text(),
                 "&Undo Edit Name (" + QString(31, QChar(u'W')) + QString(QChar(0x2026)) + ")");
        QVERIFY2(M().edit->sizeHint().width() < 640,
                 qPrintable(QString::number(M().edit->sizeHint().width())));
        // Pictures are saved only when the variable names a folder. popup returns at once, so a
        // short wait gives the menu time to be drawn.
        if (const QByteArray dir = qgetenv("VESK_SCREENSHOT_DIR"); !dir.isEmpty()) {
            M().edit->popup(W().mapToGlobal(QPoint(0, 0)));
            QTest::qWait(50);
            M().edit->grab().save(QString::fromLocal8Bit(dir) + "/edit-menu.png");
            M().edit->hide();
        }
    }

    // The battle's undo wins over the box's own, in every kind of box; the box shows the record.
    void shortcutsWorkWhileATextBoxHasTheFocus() {
        StartBattle();
        QTest::mouseClick(W().battleBar().cmdTake, Qt::LeftButton);
        const int actorAfterTake = B().State.Acting_Combatant;
        // If the Take left the same actor up, the comparisons below could not tell undone from
        // redone.
        QVERIFY(actorAfterTake != 1);
        // Single-line and multi-line boxes, in the editor and in the battle bar. Each round undoes
        // and redoes the Take twice, by Ctrl+Y and by Ctrl+Shift+Z, and ends with it in force, so
        // every box starts from the same state.
        for (QWidget* box : std::initializer_list<QWidget*>{E().txtName, E().txtNotes, E().txtStuns,
                                                            W().battleBar().txtWS}) {
            PressIn(box, QKeySequence("Ctrl+Z"));
            QVERIFY2(M().mnuEditRedo->isEnabled(), qPrintable(box->objectName()));
            QCOMPARE(B().State.Acting_Combatant, 1);
            PressIn(box, QKeySequence("Ctrl+Y"));
            QCOMPARE(B().State.Acting_Combatant, actorAfterTake);
            PressIn(box, QKeySequence("Ctrl+Z"));
            PressIn(box, QKeySequence("Ctrl+Shift+Z"));
            QVERIFY2(!M().mnuEditRedo->isEnabled(), qPrintable(box->objectName()));
            QCOMPARE(B().State.Acting_Combatant, actorAfterTake);
        }

        // Typing in the notes box, then Ctrl+Z there: the box and the record are back as before.
        auto* notes = E().txtNotes;
        const QString before = notes->toPlainText();
        notes->setFocus();
        QTest::keyClicks(notes, "Limps");
        QCOMPARE(notes->toPlainText(), before + "Limps");
        // One Ctrl+Z takes back all five letters, so the typing counts as a single step.
        PressIn(notes, QKeySequence("Ctrl+Z"));
        QCOMPARE(notes->toPlainText(), before);
        QCOMPARE(QString::fromStdString(B().combatant(SelectedRow(B())).Notes), before);
        PressIn(notes, QKeySequence("Ctrl+Y"));
        QCOMPARE(notes->toPlainText(), before + "Limps");
    }

    void historyWindowGoesToTheLineDoubleClickedOrEntered() {
        StartBattle();
        QTest::mouseClick(W().battleBar().cmdTake, Qt::LeftButton);
        QTest::keyClicks(E().txtStuns, "2");
        // With nothing undone the point equals the number of steps. The last step is the Stuns
        // edit and the one before it the Take.
        const std::size_t steps = W().history().size();
        QCOMPARE(W().history().Point(), steps);

        // Ctrl+H from a text box; a double click on the Take line goes to just after it.
        QStringList problems;
        QStringList lines;
        // Set up before the key press that opens the window; the function then works the dialog
        // while it is open. A failed check inside it leaves only that function.
        AnswerDialog(
            "frmHistory",
            [&](QDialog& dialog) {
                auto* list = Find<QTreeWidget>(&dialog, "lisSteps");
                for (int i = 0; i < list->topLevelItemCount(); ++i)
                    lines << list->topLevelItem(i)->text(0) + "|" + list->topLevelItem(i)->text(1) + "|" +
                                 list->topLevelItem(i)->text(2);
                // The line where the history stands is shown in bold and is the current one when
                // the window opens.
                QVERIFY(list->currentItem()->font(1).bold());
                if (const QByteArray dir = qgetenv("VESK_SCREENSHOT_DIR"); !dir.isEmpty())
                    dialog.grab().save(QString::fromLocal8Bit(dir) + "/history.png");
                // Row 0 is Start and step n is in row n, so the Take, last but one, is in row
                // steps - 1. With 7 steps the rows run from 0 to 7, and the Take is in row 6.
                QTreeWidgetItem* take = list->topLevelItem(static_cast<int>(steps) - 1);
                const QPoint where = list->visualItemRect(take).center();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, where);
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, where);
            },
            problems);
        PressIn(E().txtName, QKeySequence("Ctrl+H"));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        QCOMPARE(lines.first(), QString("|Start|"));
        QCOMPARE(lines.at(static_cast<int>(steps) - 1), QString::fromUtf8("2|Take|Gr\u00fbk"));
        QCOMPARE(lines.last(), QString::fromUtf8("%1|Edit Stuns|%2")
                                   .arg(B().State.Phase)
                                   .arg(QString::fromStdString(B().combatant(SelectedRow(B())).Name)));
        // Going to a line keeps its step and undoes the later ones, so the Stuns edit is gone and
        // its box shows 0 again.
        QCOMPARE(W().history().Point(), steps - 1);
        QCOMPARE(E().txtStuns->text(), QString("0"));

        // From the menu, the keyboard: up to the start and Enter.
        AnswerDialog(
            "frmHistory",
            [&](QDialog& dialog) {
                auto* list = Find<QTreeWidget>(&dialog, "lisSteps");
                // The window opens on the Take line, where the double click left the history.
                QCOMPARE(list->currentItem(), list->topLevelItem(static_cast<int>(steps) - 1));
                QTest::keyClick(list, Qt::Key_Home);
                QTest::keyClick(list, Qt::Key_Return);
            },
            problems);
        M().mnuEditHistory->trigger();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        QCOMPARE(W().history().Point(), std::size_t{0});
        // Making the combatants was undone with the rest, so the battle is empty and nothing is
        // left to undo.
        QCOMPARE(B().CombatantCount, std::int16_t{0});
        QVERIFY(!M().mnuEditUndo->isEnabled());

        // Close goes nowhere.
        AnswerDialog(
            "frmHistory",
            [&](QDialog& dialog) {
                auto* list = Find<QTreeWidget>(&dialog, "lisSteps");
                // Moves the current line away from Start, so that Close is shown to ignore the
                // line chosen.
                QTest::keyClick(list, Qt::Key_End);
                QTest::mouseClick(Find<QPushButton>(&dialog, "cmdClose"), Qt::LeftButton);
            },
            problems);
        M().mnuEditHistory->trigger();
        QCOMPARE(W().history().Point(), std::size_t{0});
    }
};

}  // namespace vesk::test

// Defines main(), so this source is built as a test program of its own and cannot be linked with
// another that has a QTEST_MAIN.
QTEST_MAIN(vesk::test::UndoWindowTest)
#include "UndoWindowTest.moc"
