/*
 * Drives the real damage dialog with simulated key presses and clicks, then checks what reaches
 * the battle state and the log. Each test builds its own fixture, sets the selected row and acting
 * combatant, and hands AnswerAndClose a callback that works on the open dialog. That has to come
 * before DamageFromMainWindow, which brings the dialog up through the screen's override; the
 * checks on hit points and log text follow once it returns. Rows in the selection and the combo
 * box count from 0, while combatant() counts from 1.
 */
#include "actions/Damage.h"
#include "actions/DamageForm.h"
#include "engine/Battle.h"
#include "support/Fixture.h"
#include "support/LogRtf.h"
#include "ui/DamageDialog.h"
#include "ui/DialogSupport.h"
#include "ui/support/DialogAnswers.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <functional>

namespace vesk::test {

// A fake screen whose damage dialog is the real one; message boxes stay recorded.
class DamageScreen : public FakeScreen {
public:
    // The type needs its qualifier because the member function below has the same name and hides
    // it inside this class. One object serves every showing in a test, so leftovers from an
    // earlier showing would be noticed.
    vesk::DamageDialog dialog;
    bool DamageDialog(DamageForm& form) override {
        calls.push_back("DamageDialog");
        return dialog.Run(form);
    }
};

struct DamageFixture {
    Battle battle;
    DamageScreen screen;
    ScriptedDice dice;
    // Built from the three members above, so it must stay declared after them.
    CommandContext context{{battle, screen, dice, {}}, screen};

    DamageFixture() {
        for (const char* name : {"Borin", "Orc"}) {
            // Incrementing first gives rows 1 and 2: Borin is combatant(1) and Orc is
            // combatant(2), both at 30 hit points.
            const int row = ++battle.CombatantCount;
            battle.combatant(row).Name = name;
            battle.combatant(row).CurHp = battle.combatant(row).OptHp = 30;
        }
    }
};

const char* const kBoxes[] = {"txtHits",          "txtBonusHits", "txtBleed",    "txtStuns",
                              "txtStunNoParries", "txtLostInits", "txtMPRounds", "txtMPAmount",
                              "txtBPRounds",      "txtBPAmount",  "txtPenalty",  "txtAttackerRounds",
                              "txtAttackerAmount"};

class DamageDialogTest : public QObject {
    Q_OBJECT
private slots:
    // Points Qt's standard paths at test locations, so a run leaves the user's own settings and
    // data alone.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Borin (combatant 1) acts and Orc (index 1, so combatant 2) is the target. All thirteen boxes
    // are filled, so each one has a part in the expected log line or in the attacker's bonus.
    void TheWorkedExampleTypedIntoTheDialog() {
        DamageFixture f;
        f.battle.State.Phase = 3;
        f.battle.State.Acting_Combatant = 1;
        f.battle.State.SelectedIndex = 1;
        AnswerAndClose([&](QWidget* dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("frmDamage"));
            auto* against = Find<QComboBox>(dialog, "cmbCombatants");
            QCOMPARE(against->count(), 2);
            QCOMPARE(against->currentText(), QStringLiteral("Orc"));
            QStringList captions;
            // Captions are compared as whole strings, wherever the labels are nested in the
            // dialog.
            for (QLabel* label : dialog->findChildren<QLabel*>()) captions << label->text();
            for (const char* caption :
                 {"Against:", "Hits", "Bonus Hits", "Bleeding", "Stuns", "Stun/No-Parries", "Lost Inits",
                  "Must Parry", "Tmp Bonus/Pnlty", "Bonus/Penalty", "Attacker Bonus", "rounds",
                  "bonus/penalty", "rnds at"})
                QVERIFY2(captions.contains(QString::fromLatin1(caption)), caption);
            QCOMPARE(QApplication::focusWidget(), Find<QLineEdit>(dialog, "txtHits"));
            const std::pair<const char*, const char*> typed[] = {
                {"txtHits", "12"},           {"txtBonusHits", "3"},     {"txtBleed", "2"},
                {"txtStuns", "1"},           {"txtStunNoParries", "2"}, {"txtLostInits", "1"},
                {"txtMPRounds", "1"},        {"txtMPAmount", "-20"},    {"txtBPRounds", "3"},
                {"txtBPAmount", "-10"},      {"txtPenalty", "-5"},      {"txtAttackerRounds", "1"},
                {"txtAttackerAmount", "+10"}};
            // Typing key by key sends the text through the boxes' key filters, which setText would
            // bypass; this also shows that signs are accepted in the amount boxes.
            for (const auto& [box, text] : typed) QTest::keyClicks(Find<QLineEdit>(dialog, box), text);
            // The picture is optional, and the result of save is ignored, so an unwritable
            // directory does not fail the test.
            if (!qEnvironmentVariableIsEmpty("VESK_SCREENSHOT_DIR"))
                dialog->grab().save(qEnvironmentVariable("VESK_SCREENSHOT_DIR") + "/damage.png");
            QTest::keyClick(Find<QLineEdit>(dialog, "txtPenalty"), Qt::Key_Return);  // OK is the default
        });
        DamageFromMainWindow(f.context);
        // Hits and bonus hits are logged as one sum, 12 + 3 = 15, and the phase set above goes
        // into the entry's start.
        QCOMPARE(QString::fromStdString(f.battle.State.LogText.Text()),
                 QString::fromStdString(
                     test::LogEntryStart(3) +
                     "Orc damaged (15 Hp, 2 bleeding, 1 stun, 2 stun/no-parries, "
                     "1 lost init, 1 round of must parry at -20, 3 rounds at-10, at -5, attacker at +10 "
                     "for 1 action)\\par "));
        // The attacker's bonus lands on Borin, not on the target: amount, space, rounds, comma,
        // with the typed plus sign dropped.
        QCOMPARE(QString::fromStdString(f.battle.combatant(1).BonusPenalty), QStringLiteral("10 1,"));
    }

    void KeyFiltersGuardEveryBox() {
        DamageFixture f;
        f.battle.State.SelectedIndex = 0;
        int beeps = 0;
        SetBeepHandler([&beeps] { ++beeps; });
        AnswerAndClose([&](QWidget* dialog) {
            auto* rounds = Find<QLineEdit>(dialog, "txtMPRounds");
            QTest::keyClicks(rounds, "-2a");
            QCOMPARE(rounds->text(), QStringLiteral("2"));
            auto* hits = Find<QLineEdit>(dialog, "txtHits");
            QTest::keyClicks(hits, "-4x");
            QCOMPARE(hits->text(), QStringLiteral("-4"));
            // A rounds box refuses both the minus and the letter, two beeps; the hits box takes
            // the minus and refuses only the x, the third.
            QCOMPARE(beeps, 3);
            Find<QPushButton>(dialog, "cmdOK")->click();
        });
        DamageFromMainWindow(f.context);
        // The handler holds a reference to the local counter, so it must be cleared before this
        // function returns.
        SetBeepHandler({});
        // Negative hits heal: 30 - (-4) = 34, which is not capped at the OptHp of 30.
        QCOMPARE(int(f.battle.combatant(1).CurHp), 34);
        // The amount box was left empty and is stored as 0, ahead of the 2 rounds.
        QCOMPARE(QString::fromStdString(f.battle.combatant(1).MustParry), QStringLiteral("0 2,"));
    }

    void NobodyActingGreysTheAttackerRow() {
        DamageFixture f;
        f.battle.State.Acting_Combatant = 0;
        f.battle.State.SelectedIndex = 0;
        AnswerAndClose([&](QWidget* dialog) {
            for (const char* name : {"txtAttackerRounds", "txtAttackerAmount"}) {
                auto* box = Find<QLineEdit>(dialog, name);
                QVERIFY(!box->isEnabled());
                QVERIFY(box->styleSheet().contains("192, 192, 192"));
            }
            // A box outside the attacker row is the control: it stays enabled and unstyled.
            QVERIFY(Find<QLineEdit>(dialog, "txtMPRounds")->isEnabled());
            QVERIFY(Find<QLineEdit>(dialog, "txtMPRounds")->styleSheet().isEmpty());
            Find<QPushButton>(dialog, "cmdCancel")->click();
        });
        DamageFromMainWindow(f.context);
        // The next showing, with somebody acting in a running battle, has the row back.
        f.battle.State.Phase = 12;
        f.battle.State.Acting_Combatant = 1;
        AnswerAndClose([&](QWidget* dialog) {
            QVERIFY(Find<QLineEdit>(dialog, "txtAttackerRounds")->isEnabled());
            // An empty style sheet shows that the grey from the first showing was undone on the
            // same dialog object.
            QVERIFY(Find<QLineEdit>(dialog, "txtAttackerRounds")->styleSheet().isEmpty());
            Find<QPushButton>(dialog, "cmdCancel")->click();
        });
        DamageFromMainWindow(f.context);
        QCOMPARE(f.screen.CallsOf("DamageDialog").size(), size_t(2));
    }

    void OkWithoutATargetIsRefusedAndEveryShowingStartsEmpty() {
        DamageFixture f;
        f.battle.State.SelectedIndex = -1;
        AnswerAndClose([&](QWidget* dialog) {
            QCOMPARE(Find<QComboBox>(dialog, "cmbCombatants")->currentIndex(), -1);
            QTest::keyClicks(Find<QLineEdit>(dialog, "txtHits"), "7");
            Find<QPushButton>(dialog, "cmdOK")->click();
            QVERIFY(dialog->isVisible());
            // The refusal is only recorded by the fake screen, so no message box interrupts the
            // callback, and the dialog stays open with its input intact.
            QCOMPARE(f.screen.CallsOf("RuleBroken").size(), size_t(1));
            QCOMPARE(Find<QLineEdit>(dialog, "txtHits")->text(), QStringLiteral("7"));
            Find<QComboBox>(dialog, "cmbCombatants")->setCurrentIndex(1);
            Find<QPushButton>(dialog, "cmdOK")->click();
            QVERIFY(!dialog->isVisible());
        });
        DamageFromMainWindow(f.context);
        // Index 1 picked Orc, and the 7 typed before the refusal still counts: 30 - 7 = 23.
        QCOMPARE(int(f.battle.combatant(2).CurHp), 23);

        f.battle.State.SelectedIndex = 0;
        AnswerAndClose([&](QWidget* dialog) {
            // The 7 from the previous showing must be gone too.
            for (const char* name : kBoxes) QVERIFY2(Find<QLineEdit>(dialog, name)->text().isEmpty(), name);
            QTest::keyClicks(Find<QLineEdit>(dialog, "txtHits"), "9");
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        DamageFromMainWindow(f.context);
        // Escape discards the typed 9, so Borin keeps all 30 hit points.
        QCOMPARE(int(f.battle.combatant(1).CurHp), 30);
        // Comparing the whole log proves that neither the refused OK nor the cancelled showing
        // added an entry.
        QCOMPARE(QString::fromStdString(f.battle.State.LogText.Text()),
                 QString::fromStdString(test::LogEntryStart(-1) + "Orc "
                                                                  "damaged (7 Hp)\\par "));
    }
};

}  // namespace vesk::test

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(vesk::test::DamageDialogTest)
#include "DamageDialogTest.moc"
