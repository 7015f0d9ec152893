/*
 * Drives the real attack and damage dialogs with simulated clicks and keys, and checks what they
 * show, what they store in the battle and what the log says. A dialog blocks its caller until it
 * closes, so a test first plants a handler for the next dialog and then starts the command; the
 * handler checks, types and presses a button, and the command goes on with the result. A dialog
 * opened from within another gets its handler inside the outer handler. The fixture queues dice
 * rolls in advance, which makes the totals predictable. The last test takes the same path through
 * a real main window.
 */
#include "actions/Attack.h"
#include "actions/AttackForm.h"
#include "actions/Damage.h"
#include "actions/DamageForm.h"
#include "actions/ListOps.h"
#include "engine/Battle.h"
#include "support/Fixture.h"
#include "support/LogRtf.h"
#include "ui/AttackDialog.h"
#include "ui/DamageDialog.h"
#include "ui/DialogSupport.h"
#include "ui/MainWindow.h"
#include "ui/support/DialogAnswers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <functional>

namespace vesk::test {

// A fake screen whose attack and damage dialogs are the real ones; message boxes stay recorded.
class CombatScreen : public FakeScreen {
public:
    // Inside this class the plain name AttackDialog means the method below, so the dialog type
    // needs its vesk:: prefix; the same goes for DamageDialog. As members the dialogs live as long
    // as the screen and can be shown more than once.
    vesk::AttackDialog attack;
    vesk::DamageDialog damage;
    bool AttackDialog(AttackForm& form) override {
        // Noted before Run blocks, so calls keeps the order in which dialogs opened, even when one
        // opens from within another.
        calls.push_back("AttackDialog");
        return attack.Run(form);
    }
    bool DamageDialog(DamageForm& form) override {
        calls.push_back("DamageDialog");
        return damage.Run(form);
    }
};

// Borin in row 1 acts at phase 5 with the Orc in row 2 as his last defender; the Troll in row 3
// has neither AT nor DB set. The numbers give a known total: a roll of 50 makes 50 + 60 (LastOB) -
// 20 (Parry) - 15 (the Orc's DB) = 75. Members are initialised in the order of their declaration,
// so context has to stay below the battle, screen and dice it is built from.
struct CombatFixture {
    Battle battle;
    CombatScreen screen;
    ScriptedDice dice;
    CommandContext context{{battle, screen, dice, {}}, screen};

    CombatFixture() {
        for (const char* name : {"Borin", "Orc", "Troll"}) {
            // Rows count from 1: the count is raised first and its new value is the row to fill,
            // so Borin gets 1 and the Troll 3.
            const int row = ++battle.CombatantCount;
            battle.combatant(row).Name = name;
            battle.combatant(row).CurHp = battle.combatant(row).OptHp = 20;
        }
        battle.State.Phase = 5;
        battle.State.Acting_Combatant = 1;
        // A due autosave could open a file dialog of its own, which would come between a test and
        // the dialog it waits for.
        battle.Prefs.AutoSave = false;
        battle.combatant(1).NextAction = 5;
        battle.combatant(2).NextAction = 20;
        battle.combatant(3).NextAction = 30;
        battle.combatant(1).LastDefender = 2;
        battle.combatant(1).LastOB = 60;
        battle.combatant(1).Parry = 20;
        battle.combatant(2).AT = 13;
        battle.combatant(2).DB = 15;
        battle.State.WsText = "8";
    }
};

// Saves a picture of the dialog when VESK_SCREENSHOT_DIR names a folder.
void Screenshot(QWidget* dialog, const char* file) {
    const QByteArray dir = qgetenv("VESK_SCREENSHOT_DIR");
    // QPixmap::save creates no folders, so the folder has to exist. The result is not read: a
    // picture that cannot be written does not fail the test.
    if (!dir.isEmpty()) dialog->grab().save(QString::fromLocal8Bit(dir) + "/" + file);
}

// Each slot builds its own battle, so the tests do not depend on their order.
class AttackDialogTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test and sends Qt's standard paths to separate test locations, so
    // that the user's own settings and files stay untouched.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void OpensWithTheDefaultsOfBothRecords() {
        CombatFixture f;
        f.battle.combatant(1).Attacks = "Broadsword 60, Dagger 45";
        // Amount, then rounds, then a comma: -20 for 1 round. The defender's status label has to
        // turn this into "must parry at -20".
        f.battle.combatant(2).MustParry = "-20 1,";
        f.dice.Add({50, 41});
        // A failed check inside the handler leaves just the handler, and a handler that is not
        // called checks nothing. This flag fails the test when no dialog came up.
        bool seen = false;
        AnswerAndClose([&](QWidget* dialog) {
            seen = true;
            QCOMPARE(dialog->objectName(), QStringLiteral("frmAttack"));
            // The tests reach the controls by object name, so a renamed control breaks them;
            // QVERIFY2 prints the name that was not found.
            for (const char* name :
                 {"cmbAttacker", "cmbDefender", "lblAStatus",    "lblDStatus",    "lblAttacks", "cmdARoll",
                  "txtARoll",    "chkARoll",    "chkAOB",        "txtAOB",        "chkAParry",  "txtAParry",
                  "chkAPenalty", "txtAPenalty", "chkARangeMod",  "txtARangeMod",  "chkAOther",  "txtAOther",
                  "chkDStunned", "txtDStunned", "chkDSurprised", "txtDSurprised", "chkDDB",     "txtDDB",
                  "chkDParry",   "txtDParry",   "chkDPosition",  "cmbDPosition",  "chkDCover",  "cmbDCover",
                  "chkDOther",   "txtDOther",   "lblTotalRoll",  "lblAT",         "txtWS",      "cmdDamage",
                  "cmdOK",       "cmdCancel",   "fraAttacker",   "fraDefender",   "fraResults"})
                QVERIFY2(dialog->findChild<QWidget*>(QString::fromLatin1(name)) != nullptr, name);
            QCOMPARE(Find<QComboBox>(dialog, "cmbAttacker")->currentText(), QStringLiteral("Borin"));
            QCOMPARE(Find<QComboBox>(dialog, "cmbDefender")->currentText(), QStringLiteral("Orc"));
            // The attacker is offered as a defender too. With the whole list shown, an entry's
            // index plus 1 is the combatant's row.
            QCOMPARE(Find<QComboBox>(dialog, "cmbDefender")->count(), 3);
            QCOMPARE(Find<QLineEdit>(dialog, "txtARoll")->text(), QStringLiteral("50"));
            QCOMPARE(Find<QLineEdit>(dialog, "txtAOB")->text(), QStringLiteral("60"));
            QVERIFY(Find<QCheckBox>(dialog, "chkAParry")->isChecked());
            QCOMPARE(Find<QLineEdit>(dialog, "txtDDB")->text(), QStringLiteral("-15"));
            QVERIFY(!Find<QLineEdit>(dialog, "txtARangeMod")->isEnabled());
            QVERIFY(!Find<QLineEdit>(dialog, "txtDStunned")->isEnabled());
            // The roll cannot be left out of the total: its check box is ticked and disabled.
            QVERIFY(Find<QCheckBox>(dialog, "chkARoll")->isChecked());
            QVERIFY(!Find<QCheckBox>(dialog, "chkARoll")->isEnabled());
            QCOMPARE(Find<QComboBox>(dialog, "cmbDPosition")->currentText(), QStringLiteral("0 (Front)"));
            QCOMPARE(Find<QComboBox>(dialog, "cmbDCover")->currentText(), QStringLiteral("0 (None)"));
            QCOMPARE(Find<QLabel>(dialog, "lblTotalRoll")->text(),
                     QStringLiteral("75"));  // 50 + 60 - 20 - 15
            QCOMPARE(Find<QLabel>(dialog, "lblAT")->text(), QStringLiteral("13"));
            QCOMPARE(Find<QLabel>(dialog, "lblDStatus")->text(), QStringLiteral("must parry at -20"));
            QCOMPARE(Find<QLabel>(dialog, "lblAttacks")->text(), QStringLiteral("Broadsword 60, Dagger 45"));
            QVERIFY(Find<QLabel>(dialog, "lblTotalRoll")->styleSheet().contains("blue"));
            QCOMPARE(Find<QLineEdit>(dialog, "txtWS")->text(), QStringLiteral("8"));
            QCOMPARE(QApplication::focusWidget(), Find<QLineEdit>(dialog, "txtARoll"));
            Screenshot(dialog, "attack.png");
            // Closing the dialog lets the blocked Attack call below go on and write the log.
            Find<QPushButton>(dialog, "cmdOK")->click();
        });
        Attack(f.context);
        QVERIFY(seen);
        QCOMPARE(QString::fromStdString(f.battle.State.LogText.Text()),
                 QString::fromStdString(test::LogEntryStart(5) +
                                        "Borin attacked Orc, parried -20, total roll 75 against "
                                        "AT13.\\par "));
        // The text "8" arrives as a number in the attacker's record. QCOMPARE wants the same type
        // on both sides, hence the int().
        QCOMPARE(int(f.battle.combatant(1).WS), 8);
    }

    void EveryControlForwardsToTheForm() {
        CombatFixture f;
        int beeps = 0;
        // The handler refers to the local beeps, so it has to be taken back before that variable
        // goes out of scope.
        SetBeepHandler([&beeps] { ++beeps; });
        f.dice.Add(50);
        AnswerAndClose([&](QWidget* dialog) {
            auto* total = Find<QLabel>(dialog, "lblTotalRoll");
            auto* ob = Find<QLineEdit>(dialog, "txtAOB");
            ob->setFocus();
            ob->selectAll();
            QTest::keyClicks(ob, "7x0");  // the letter is refused
            QCOMPARE(ob->text(), QStringLiteral("70"));
            QCOMPARE(beeps, 1);
            // Stored while the dialog is still open, with no button pressed. The total follows at
            // once: 50 + 70 - 20 - 15 = 85.
            QCOMPARE(int(f.battle.combatant(1).LastOB), 70);
            QCOMPARE(total->text(), QStringLiteral("85"));

            auto* range = Find<QLineEdit>(dialog, "txtARangeMod");
            // Ticking enables the box and moves the focus into it, so the user can type straight
            // away; -10 brings 85 down to 75.
            Find<QCheckBox>(dialog, "chkARangeMod")->click();
            QVERIFY(range->isEnabled());
            QCOMPARE(QApplication::focusWidget(), range);
            QTest::keyClicks(range, "-10");
            QCOMPARE(total->text(), QStringLiteral("75"));
            // Unticking takes the modifier out of the total but keeps the typed text for the next
            // time it is ticked.
            Find<QCheckBox>(dialog, "chkARangeMod")->click();
            QVERIFY(!range->isEnabled());
            QCOMPARE(range->text(), QStringLiteral("-10"));
            QCOMPARE(total->text(), QStringLiteral("85"));

            auto* cover = Find<QComboBox>(dialog, "cmbDCover");
            // The cover box is editable, so a value outside its list counts as well: 85 - 25 = 60.
            cover->lineEdit()->selectAll();
            QTest::keyClicks(cover->lineEdit(), "-25");
            QCOMPARE(total->text(), QStringLiteral("60"));
            Find<QComboBox>(dialog, "cmbDPosition")->setCurrentIndex(2);  // +35
            QCOMPARE(total->text(), QStringLiteral("95"));
            // Surprise adds 20 here: 95 becomes 115.
            Find<QCheckBox>(dialog, "chkDSurprised")->click();
            QCOMPARE(total->text(), QStringLiteral("115"));

            // Index 2 is row 3, the Troll. His DB and AT were not set, so the values of the Orc
            // must give way to 0.
            Find<QComboBox>(dialog, "cmbDefender")->setCurrentIndex(2);
            QCOMPARE(int(f.battle.combatant(1).LastDefender), 3);
            QCOMPARE(Find<QLineEdit>(dialog, "txtDDB")->text(), QStringLiteral("0"));
            QCOMPARE(Find<QLabel>(dialog, "lblAT")->text(), QStringLiteral("0"));

            // Queued just before the click: the 50 was used up by the opening, so a 33 in the box
            // shows that the button rolled anew.
            f.dice.Add(33);
            Find<QPushButton>(dialog, "cmdARoll")->click();
            QCOMPARE(Find<QLineEdit>(dialog, "txtARoll")->text(), QStringLiteral("33"));

            auto* ws = Find<QLineEdit>(dialog, "txtWS");
            ws->selectAll();
            QTest::keyClicks(ws, "12");
            QTest::keyClick(ws, Qt::Key_Return);  // Take is the default button
        });
        // Opens the dialog without the Attack command, so the checks below see what form and
        // dialog store by themselves. MarkForOpening comes before the dialog is run.
        AttackForm form(f.context);
        form.MarkForOpening();
        QVERIFY(f.screen.AttackDialog(form));
        SetBeepHandler({});
        QCOMPARE(QString::fromStdString(f.battle.State.WsText), QStringLiteral("12"));
        QCOMPARE(int(f.battle.combatant(1).Parry), 20);
        // The parry now points at row 3: it followed the change of defender while its amount
        // stayed 20.
        QCOMPARE(int(f.battle.combatant(1).ParryAt), 3);
    }

    void EscapeCancels() {
        CombatFixture f;
        f.dice.Add(50);
        AnswerAndClose([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        Attack(f.context);
        // An empty log together with an unchanged phase and next action shows that no part of the
        // attack was carried out.
        QCOMPARE(QString::fromStdString(f.battle.State.LogText.Text()), QString());
        QCOMPARE(int(f.battle.combatant(1).NextAction), 5);
        QCOMPARE(f.battle.State.Phase, 5);
    }

    void LeavingTheParryBoxWarns() {
        CombatFixture f;
        f.dice.Add({50, 41});
        AnswerAndClose([&](QWidget* dialog) {
            auto* parry = Find<QLineEdit>(dialog, "txtAParry");
            parry->setFocus();
            parry->selectAll();
            // 60 equals the OB, the smallest parry that is no longer less than it. Nothing may be
            // said while typing, since a half-typed number is not yet the user's answer; the
            // warning comes on leaving the box.
            QTest::keyClicks(parry, "60");
            QVERIFY(f.screen.CallsOf("Notice").empty());
            QTest::keyClick(parry, Qt::Key_Tab);
            QCOMPARE(f.screen.CallsOf("Notice").size(), size_t(1));
            Find<QPushButton>(dialog, "cmdOK")->click();
        });
        Attack(f.context);
        QCOMPARE(f.screen.CallsOf("Notice").front(),
                 std::string("Notice: Warning: the parry should be less than your OB. [VESK]"));
        // The notice warns but does not refuse: the parry of 60 is stored.
        QCOMPARE(int(f.battle.combatant(1).Parry), 60);
    }

    void DamageFromTheAttackKeepsTheAttackAsEntered() {
        CombatFixture f;
        f.dice.Add({50, 41});
        bool damageSeen = false;
        AnswerAndClose([&](QWidget* dialog) {
            auto* ob = Find<QLineEdit>(dialog, "txtAOB");
            ob->selectAll();
            QTest::keyClicks(ob, "65");
            // Planted before the click on cmdDamage, because that click does not return until the
            // damage dialog has closed.
            AnswerAndClose([&](QWidget* damage) {
                damageSeen = true;
                QCOMPARE(damage->objectName(), QStringLiteral("frmDamage"));
                QCOMPARE(Find<QComboBox>(damage, "cmbCombatants")->currentText(), QStringLiteral("Orc"));
                QVERIFY(Find<QLineEdit>(damage, "txtAttackerRounds")->isEnabled());
                QCOMPARE(QApplication::focusWidget(), Find<QLineEdit>(damage, "txtHits"));
                QTest::keyClicks(Find<QLineEdit>(damage, "txtHits"), "6");
                QTest::keyClicks(Find<QLineEdit>(damage, "txtAttackerRounds"), "2");
                QTest::keyClicks(Find<QLineEdit>(damage, "txtAttackerAmount"), "+5");
                Find<QPushButton>(damage, "cmdOK")->click();
            });
            Find<QPushButton>(dialog, "cmdDamage")->click();
            // The attack dialog has to survive the nested one with its typed OB: 50 + 65 - 20 - 15
            // = 80.
            QVERIFY(dialog->isVisible());
            QCOMPARE(ob->text(), QStringLiteral("65"));
            QCOMPARE(Find<QLabel>(dialog, "lblTotalRoll")->text(), QStringLiteral("80"));
            Find<QPushButton>(dialog, "cmdOK")->click();
        });
        Attack(f.context);
        QVERIFY(damageSeen);
        // 20 - 6 hits.
        QCOMPARE(int(f.battle.combatant(2).CurHp), 14);
        // Given during Borin's action, the bonus counts from his next one: the attack leaves it whole.
        QCOMPARE(QString::fromStdString(f.battle.combatant(1).BonusPenalty), QStringLiteral("5 2,"));
        // Attack and damage share a single log entry, written once the attack is confirmed.
        QCOMPARE(
            QString::fromStdString(f.battle.State.LogText.Text()),
            QString::fromStdString(test::LogEntryStart(5) +
                                   "Borin attacked Orc, parried -20, total roll 80 against "
                                   "AT13, defender damaged (6 Hp, attacker at +5 for 2 actions).\\par "));
    }

    void ThroughTheMainWindowsScreen() {
        ScriptedDice dice;
        MainWindow window(dice);
        Battle& battle = window.battle();
        for (const char* name : {"Borin", "Orc", "Troll"}) {
            const int row = ++battle.CombatantCount;
            battle.combatant(row).Name = name;
            battle.combatant(row).CurHp = battle.combatant(row).OptHp = 20;
            battle.combatant(row).NextAction = static_cast<std::int16_t>(10 * row);
        }
        battle.Prefs.AutoSave = false;
        battle.Prefs.AutoFetch = false;
        battle.State.Phase = 10;
        battle.State.Acting_Combatant = 1;
        window.battle().State.WsText = "6";
        // Selects index 2, which is row 3, the Troll. He is not the target of the attack, so the
        // checks below can tell target and selection apart.
        window.Run(SelectCombatant, 2);

        dice.Add({50, 41});
        AnswerAndClose([&](QWidget* dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("frmAttack"));
            // Index 1 is the Orc. Borin has no OB or parry here and the Orc no DB, so the total is
            // the bare roll of 50.
            Find<QComboBox>(dialog, "cmbDefender")->setCurrentIndex(1);
            AnswerAndClose([&](QWidget* damage) {
                QCOMPARE(Find<QComboBox>(damage, "cmbCombatants")->currentText(), QStringLiteral("Orc"));
                QTest::keyClicks(Find<QLineEdit>(damage, "txtHits"), "4");
                Find<QPushButton>(damage, "cmdOK")->click();
            });
            Find<QPushButton>(dialog, "cmdDamage")->click();
            Find<QPushButton>(dialog, "cmdOK")->click();
        });
        Attack(window.context());
        QCOMPARE(QString::fromStdString(battle.State.LogText.Text()),
                 QString::fromStdString(test::LogEntryStart(10) +
                                        "Borin attacked Orc, total roll 50 against AT0, defender "
                                        "damaged (4 Hp).\\par "));
        QCOMPARE(int(battle.combatant(1).WS), 6);
        QCOMPARE(int(battle.combatant(1).NextAction), 10 + 6 + 5);
        QCOMPARE(int(battle.combatant(2).CurHp), 16);

        // The main window's route: the target meanwhile, the former selection afterwards.
        AnswerAndClose([&](QWidget* damage) {
            QCOMPARE(Find<QComboBox>(damage, "cmbCombatants")->currentText(), QStringLiteral("Troll"));
            // Moves the target to Borin in row 1. Rounds without an amount are stored as amount 0,
            // hence "0 2,".
            Find<QComboBox>(damage, "cmbCombatants")->setCurrentIndex(0);
            QTest::keyClicks(Find<QLineEdit>(damage, "txtMPRounds"), "2");
            Find<QPushButton>(damage, "cmdOK")->click();
        });
        DamageFromMainWindow(window.context());
        QCOMPARE(QString::fromStdString(battle.combatant(1).MustParry), QStringLiteral("0 2,"));
        QCOMPARE(window.battle().State.SelectedIndex, 2);
    }
};

}  // namespace vesk::test

// Generates main with the application object. The moc output is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(vesk::test::AttackDialogTest)
#include "AttackDialogTest.moc"
