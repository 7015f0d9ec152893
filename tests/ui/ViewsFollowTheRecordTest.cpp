// Every view of the window (the combatant list, the parry targets, the battle bar, the menus, the
// timeline and the players' window) shows the record after every keystroke in the editor and
// after every undo and redo, without waiting for a later click.
#include "engine/Battle.h"
#include "support/ScriptedDice.h"
#include "ui/BattleBar.h"
#include "ui/CombatantEditor.h"
#include "ui/MainMenus.h"
#include "ui/MainWindow.h"
#include "ui/support/DialogAnswers.h"
#include "ui/support/StaleViews.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <memory>
#include <random>

namespace vesk::test {

class ViewsFollowTheRecordTest : public QObject {
    Q_OBJECT

private:
    ScriptedDice dice_;
    std::unique_ptr<MainWindow> window_;

    MainWindow& W() { return *window_; }
    CombatantEditor& E() { return W().editor(); }
    Battle& B() { return W().battle(); }

    // Phase 165: the Guard acts, Tomas comes at 169 before Orc 2 at 174; everyone unhurt.
    void StageBattle(const char* second = "Tomas") {
        for (int i = 0; i < 3; ++i) QTest::mouseClick(E().cmdNew, Qt::LeftButton);
        const std::pair<const char*, int> rows[] = {{"Guard", 165}, {second, 169}, {"Orc 2", 174}};
        int row = 0;
        for (const auto& [name, next] : rows) {
            Combatant& c = B().combatant(++row);
            c.Name = name;
            c.NextAction = static_cast<std::int16_t>(next);
            c.CurHp = c.OptHp = 30;
            c.WS = 4;
            c.Delay = 10;
        }
        B().State.Phase = 164;
        B().State.Last_Bleeding_Phase = 150;
        W().screen().Refresh();
        QTest::mouseClick(W().battleBar().cmdRefresh, Qt::LeftButton);
        QCOMPARE(QString::fromStdString(B().State.ActionText), QString("Guard"));
    }

    void Choose(int position) {
        QListWidget* list = E().lisCombatants;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(position)).center());
        QCOMPARE(B().State.SelectedIndex, position);
    }

    // Presses keys in a box that holds the focus, as the game master does while typing.
    void PressIn(QWidget* box, const QKeySequence& keys) {
        box->setFocus();
        QTRY_VERIFY(HoldsFocus(*box));
        QTest::keySequence(box, keys);
    }

    static QStringList Names(const QListWidget& list) {
        QStringList names;
        for (int i = 0; i < list.count(); ++i) names << list.item(i)->text();
        return names;
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init() {
        for (int i = 0; i < 200; ++i) dice_.Add(50);
        window_ = std::make_unique<MainWindow>(dice_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        W().menus().mnuPrompt->trigger();
        W().menus().mnuAutosave->trigger();
        W().menus().mnuViewPlayers->trigger();
        QVERIFY(W().playerWindow() != nullptr);
        QVERIFY(Activate(W()));
    }

    void cleanup() { window_.reset(); }

    // Each keystroke is shown by every view at once, whatever box it is typed in.
    void everyKeystrokeShowsInEveryView_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::newRow("a lost initiative moves Tomas after Orc 2") << 1 << "txtLostInits"
                                                                   << "1";
        QTest::newRow("hits that leave Tomas near death") << 1 << "txtCurHp"
                                                          << "5";
        QTest::newRow("the acting Guard renamed") << 0 << "txtName"
                                                  << "Gate Warden";
        QTest::newRow("stuns on the acting Guard") << 0 << "txtStuns"
                                                   << "2";
        QTest::newRow("Orc 2 sooner than Tomas") << 2 << "txtNextAction"
                                                 << "166";
        QTest::newRow("a penalty on Orc 2") << 2 << "txtPenalty"
                                            << "-30";
    }
    void everyKeystrokeShowsInEveryView() {
        QFETCH(int, position);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        StageBattle();
        Choose(position);
        QVERIFY2(StaleViews(W()).isEmpty(), qPrintable(StaleViews(W()).join("\n")));
        auto* field = Find<QLineEdit>(&W(), qPrintable(box));
        field->setFocus(Qt::TabFocusReason);
        field->selectAll();
        for (const QChar key : typed) {
            TypeKeys(*field, key);
            const QStringList stale = StaleViews(W());
            QVERIFY2(stale.isEmpty(), qPrintable(QString("after %1: ").arg(key) + stale.join("\n")));
        }
    }

    // A choice in a list box is shown at once too: two saves on Tomas allow Interrupt.
    void aChoiceShowsInEveryView() {
        StageBattle();
        Choose(1);
        QVERIFY(!W().battleBar().cmdInterrupt->isEnabled());
        QVERIFY(ChooseByKeyboard(*E().cmbSaves, "2"));
        QCOMPARE(B().combatant(2).Saves, std::int16_t{2});
        QVERIFY(W().battleBar().cmdInterrupt->isEnabled());
        QVERIFY2(StaleViews(W()).isEmpty(), qPrintable(StaleViews(W()).join("\n")));
    }

    // "Alphonse" typed over "Alpha", then Ctrl+Z in the box: every list says "Alpha" again, also
    // after later commands; Ctrl+Y brings "Alphonse" back everywhere.
    void undoAndRedoOfATypedNameShowEverywhere() {
        StageBattle("Alpha");
        Choose(1);
        E().txtName->setFocus(Qt::TabFocusReason);
        E().txtName->selectAll();
        TypeKeys(*E().txtName, "Alphonse");
        QCOMPARE(Names(*E().lisCombatants).at(1), QString("Alphonse"));

        const QString shownAfter[] = {"Alpha", "Alphonse", "Alpha"};
        const char* keys[] = {"Ctrl+Z", "Ctrl+Y", "Ctrl+Z"};
        for (int i = 0; i < 3; ++i) {
            PressIn(E().txtName, QKeySequence(keys[i]));
            QCOMPARE(QString::fromStdString(B().combatant(2).Name), shownAfter[i]);
            QCOMPARE(E().txtName->text(), shownAfter[i]);
            QCOMPARE(Names(*E().lisCombatants).at(1), shownAfter[i]);
            QCOMPARE(E().cmbParryAt->itemText(2), shownAfter[i]);
            QVERIFY2(StaleViews(W()).isEmpty(), qPrintable(StaleViews(W()).join("\n")));
        }
        QTest::mouseClick(W().battleBar().cmdTake, Qt::LeftButton);
        QCOMPARE(Names(*E().lisCombatants).at(1), QString("Alpha"));
        QVERIFY2(StaleViews(W()).isEmpty(), qPrintable(StaleViews(W()).join("\n")));
    }

    // The Guard acts with 4 typed as its cost; Damage gives it 2 stuns: the greyed box shows 0,
    // and Take charges nothing.
    void stunDamageEmptiesTheGreyedWsBox() {
        StageBattle();
        QLineEdit* ws = W().battleBar().txtWS;
        TypeInto(*ws, "4");
        QCOMPARE(QString::fromStdString(B().State.WsText), QString("4"));
        QStringList problems;
        AnswerDialog(
            "frmDamage",
            [](QDialog& dialog) {
                QVERIFY(ChooseByKeyboard(*Find<QComboBox>(&dialog, "cmbCombatants"), "Guard"));
                TypeInto(*Find<QLineEdit>(&dialog, "txtStuns"), "2");
                QTest::mouseClick(Find<QPushButton>(&dialog, "cmdOK"), Qt::LeftButton);
            },
            problems);
        QTest::mouseClick(E().cmdDamage, Qt::LeftButton);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        QCOMPARE(B().combatant(1).Stuns, std::int16_t{2});
        QVERIFY(!ws->isEnabled());
        QCOMPARE(ws->text(), QString("0"));
        QVERIFY2(StaleViews(W()).isEmpty(), qPrintable(StaleViews(W()).join("\n")));
        QTest::mouseClick(W().battleBar().cmdTake, Qt::LeftButton);
        // The dice roll 50 throughout: an initiative of 5.
        QCOMPARE(B().combatant(1).NextAction, std::int16_t{165 + 0 + 10 + 5});
    }

    // Keystrokes in any box of any combatant, choices in the list, Take, undo and redo in any
    // order: after each, every view shows the record.
    void viewsFollowAnyMixOfTypingUndoAndRedo() {
        StageBattle();
        std::mt19937 random(20240611);
        auto pick = [&random](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
        QWidget* boxes[] = {E().txtName,    E().txtNextAction, E().txtCurHp,
                            E().txtOptHp,   E().txtStuns,      E().txtLostInits,
                            E().txtPenalty, E().txtNotes,      W().battleBar().txtWS};
        const QString keys = "0123456789-ab ";
        for (int action = 0; action < 120; ++action) {
            const int kind = pick(10);
            QWidget* box = boxes[pick(std::size(boxes))];
            if (!box->isEnabled()) continue;
            QString what;
            if (kind < 5) {
                box->setFocus(Qt::TabFocusReason);
                const QChar key = keys.at(pick(static_cast<int>(keys.size())));
                what = QString("'%1' in %2").arg(key).arg(box->objectName());
                if (pick(4) == 0) {
                    QTest::keyClick(box, Qt::Key_Backspace);
                } else {
                    TypeKeys(*box, key);
                }
            } else if (kind == 5) {
                what = "a choice in the list";
                Choose(pick(B().CombatantCount));
            } else if (kind == 6) {
                what = "Take";
                QTest::mouseClick(W().battleBar().cmdTake, Qt::LeftButton);
            } else {
                what = kind < 9 ? "Ctrl+Z" : "Ctrl+Y";
                PressIn(box, QKeySequence(kind < 9 ? "Ctrl+Z" : "Ctrl+Y"));
            }
            const QStringList stale = StaleViews(W());
            QVERIFY2(stale.isEmpty(),
                     qPrintable(QString("after %1 (action %2): ").arg(what).arg(action) + stale.join("\n")));
        }
    }
};

}  // namespace vesk::test

QTEST_MAIN(vesk::test::ViewsFollowTheRecordTest)
#include "ViewsFollowTheRecordTest.moc"
