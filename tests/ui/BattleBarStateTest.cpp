#include "actions/ListOps.h"
#include "actions/RefreshFetch.h"
#include "engine/Battle.h"
#include "support/ScriptedDice.h"
#include "ui/BattleBar.h"
#include "ui/CombatantEditor.h"
#include "ui/MainWindow.h"
#include "ui/support/DialogAnswers.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <memory>

namespace vesk::test {

// Whenever the game master sees the battle bar, it shows the battle as it is: after a command
// that changes the acting combatant without moving the clock, and while a message of a command
// is up.
class BattleBarStateTest : public QObject {
    Q_OBJECT

private:
    ScriptedDice dice_;
    std::unique_ptr<MainWindow> window_;

    Battle& B() { return window_->battle(); }
    BattleBar& Bar() { return window_->battleBar(); }

    // Grûk acts at phase 45, free to do anything; Fred bleeds and falls at the next upkeep.
    void RunningBattle() {
        for (const char* name : {"Grûk", "Fred"}) {
            const int row = ++B().CombatantCount;
            Combatant& c = B().combatant(row);
            c.Name = name;
            c.AT = 1;
            c.CurHp = c.OptHp = 20;
        }
        B().combatant(1).NextAction = 45;
        B().combatant(1).Delay = 10;
        B().combatant(2).NextAction = 70;
        B().combatant(2).CurHp = 3;
        B().combatant(2).Bleed = 5;
        B().State.Phase = 40;
        window_->Run(SelectCombatant, 0);
        window_->Run(Refresh);
        QCOMPARE(B().State.Acting_Combatant, 1);
        QVERIFY(Bar().cmdAttack->isEnabled() && Bar().cmdSaveAction->isEnabled() &&
                Bar().cmdMove->isEnabled());
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        dice_ = ScriptedDice{};
        for (int i = 0; i < 20; ++i) dice_.Add(50);
        window_ = std::make_unique<MainWindow>(dice_);
        B().Prefs.AutoSave = false;
        B().Prefs.PromptForLogActions = false;
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanup() { window_.reset(); }

    void damageThatStunsTheActorShowsAtOnce() {
        RunningBattle();
        QStringList problems;
        AnswerDialog(
            "frmDamage",
            [](QDialog& dialog) {
                QTest::keyClicks(Find<QLineEdit>(&dialog, "txtStuns"), "1");
                QTest::mouseClick(Find<QPushButton>(&dialog, "cmdOK"), Qt::LeftButton);
            },
            problems);
        QTest::mouseClick(window_->editor().cmdDamage, Qt::LeftButton);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        QCOMPARE(B().combatant(1).Stuns, std::int16_t{1});
        QCOMPARE(window_->editor().txtStuns->text(), QString("1"));  // the editor shows the damage
        QCOMPARE(Bar().lblStatus->text(), QString("stunned"));
        QVERIFY(!Bar().cmdAttack->isEnabled());
        QVERIFY(!Bar().cmdSaveAction->isEnabled());
        QVERIFY(!Bar().txtWS->isEnabled());
        QVERIFY(Bar().cmdTake->isEnabled());
    }

    // Take moves the clock to the upkeep at 50, where Fred bleeds out: while the message is up
    // the bar already shows the upkeep, not Grûk's action at 45, and the editor Fred's hits.
    void theUpkeepsMessagesShowTheUpkeepInTheBar() {
        RunningBattle();
        window_->Run(SelectCombatant, 1);
        struct Seen {
            QString text, phase, action, hits;
            bool upkeep = false, take = false, move = false, pushback = false, nothing = false;
        } seen;
        AnswerNextModal([&](QWidget* modal) {
            seen.text =
                qobject_cast<QMessageBox*>(modal) != nullptr ? qobject_cast<QMessageBox*>(modal)->text() : "";
            seen.phase = Bar().lblPhase->text();
            seen.action = Bar().lblAction->text();
            seen.upkeep = Bar().lblUpkeep->isVisible();
            seen.take = Bar().cmdTake->isEnabled();
            seen.move = Bar().cmdMove->isEnabled();
            seen.pushback = Bar().cmdPushback->isEnabled();
            seen.nothing = Bar().cmdNothing->isEnabled();
            seen.hits = window_->editor().txtCurHp->text();
            modal->close();
        });
        QTest::mouseClick(Bar().cmdTake, Qt::LeftButton);
        QCOMPARE(seen.text, QString("Fred is now unconscious."));
        QCOMPARE(seen.phase, QString("50"));
        QCOMPARE(seen.action, QString("Upkeep Phase"));
        QVERIFY(seen.upkeep);
        QVERIFY(seen.take);
        QCOMPARE(seen.hits, QString("-2"));
        QVERIFY(!seen.move && !seen.pushback && !seen.nothing);
    }

    // An autosave that fails behind the advance: its message already has the new action beside it.
    void aFailedAutosavesMessageShowsTheNewActionInTheBar() {
        RunningBattle();
        B().Prefs.AutoSave = true;
        B().State.Next_AutoSave = 50;
        B().Files.SetAutosaveFile(B().State.RunNumber, "/nonexistent-vesk-folder/auto.txt");
        B().combatant(2).NextAction = 52;
        B().combatant(2).Bleed = 0;
        QString text, phase, action;
        AnswerNextModal([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) text = box->text();
            phase = Bar().lblPhase->text();
            action = Bar().lblAction->text();
            modal->close();
        });
        QTest::mouseClick(Bar().cmdTake, Qt::LeftButton);
        QCOMPARE(text, QString("Error opening file /nonexistent-vesk-folder/auto.txt"));
        QCOMPARE(phase, QString("50"));
        QCOMPARE(action, QString("Upkeep Phase"));
    }
};

}  // namespace vesk::test

QTEST_MAIN(vesk::test::BattleBarStateTest)
#include "BattleBarStateTest.moc"
