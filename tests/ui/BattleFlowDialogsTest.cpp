/*
 * Plays the mass-heal, surprise, interrupt, move and events dialogs as a user would and checks the
 * controls and then the battle. Play plants a script for the next modal dialog; the command called
 * after it opens the dialog, waits while the script runs and applies the result. Play therefore
 * has to come before the command, and for a dialog that follows another, inside the first one's
 * script. The fake screen records message boxes, so scripts can count refusals and questions. The
 * last test uses the main window's own screen, where the warning is a real message box.
 */
#include "actions/BeginEnd.h"
#include "actions/Events.h"
#include "actions/Interrupt.h"
#include "actions/MassHeal.h"
#include "actions/Movement.h"
#include "engine/Battle.h"
#include "support/Fixture.h"
#include "support/LogRtf.h"
#include "ui/DialogSupport.h"
#include "ui/EventsDialog.h"
#include "ui/InterruptDialog.h"
#include "ui/MainWindow.h"
#include "ui/MassHealDialog.h"
#include "ui/MoveDialog.h"
#include "ui/SurpriseDialog.h"
#include "ui/support/DialogAnswers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

namespace vesk::test {

// A fake screen whose battle-flow dialogs are the real ones; message boxes stay recorded.
class FlowScreen : public FakeScreen {
public:
    // The vesk:: prefix is needed because the methods below carry the same names as the dialog
    // types. One object per dialog serves repeated showings, so whatever a showing leaves behind
    // would turn up in the next.
    vesk::MassHealDialog massHeal;
    vesk::SurpriseDialog surprise;
    vesk::InterruptDialog interrupt;
    vesk::MoveDialog move;
    vesk::EventsDialog events;
    std::optional<MassHealChoice> MassHealDialog() override {
        calls.push_back("MassHealDialog");
        return massHeal.Run();
    }
    bool SurpriseDialog(SurpriseForm& form) override {
        calls.push_back("SurpriseDialog");
        return surprise.Run(form);
    }
    bool InterruptDialog(InterruptForm& form) override {
        calls.push_back("InterruptDialog");
        return interrupt.Run(form);
    }
    bool MoveDialog(MoveForm& form) override {
        calls.push_back("MoveDialog");
        return move.Run(form);
    }
    // Returns nothing, unlike the others: edits reach the battle while the dialog is open, so
    // there is no result to confirm or cancel.
    void EventsDialog(EventsForm& form) override {
        calls.push_back("EventsDialog");
        events.Run(form);
    }
};

// Orc, Elf and Troll stand in rows 1 to 3 with full hits. Phase and actor are left as a fresh
// battle has them, which the tests of BeginEnd need; tests of a battle under way call Running
// first. The context is declared last because it is built from the members above it.
struct FlowFixture {
    Battle battle;
    FlowScreen screen;
    ScriptedDice dice;
    CommandContext context{{battle, screen, dice, {}}, screen};

    FlowFixture() {
        battle.Prefs.AutoSave = false;
        // Autosave and automatic fetching could act on their own and disturb the dialog or the
        // state a test waits for.
        battle.Prefs.AutoFetch = false;
        for (const char* name : {"Orc", "Elf", "Troll"}) {
            const int row = ++battle.CombatantCount;
            battle.combatant(row).Name = name;
            battle.combatant(row).CurHp = battle.combatant(row).OptHp = 20;
            battle.combatant(row).AT = 1;
        }
    }
    // Spaces the next actions 10 phases apart, starting with row 1 at the given phase: Running(37,
    // 1) gives 37, 47 and 57. Row 1 is the one due, so actor has to be 1 for a consistent battle.
    void Running(int phase, int actor) {
        battle.State.Phase = phase;
        battle.State.Acting_Combatant = actor;
        for (int row = 1; row <= battle.CombatantCount; ++row)
            battle.combatant(row).NextAction = static_cast<std::int16_t>(phase + 10 * (row - 1));
    }
};

// Saves a picture of the dialog when VESK_SCREENSHOT_DIR names a folder.
void Screenshot(QWidget* dialog, const char* file) {
    const QByteArray dir = qgetenv("VESK_SCREENSHOT_DIR");
    // Without the variable nothing is drawn or written, so ordinary runs pay no price for the
    // pictures.
    if (!dir.isEmpty()) dialog->grab().save(QString::fromLocal8Bit(dir) + "/" + file);
}

// Every visible control lies wholly inside the dialog, so that no caption or border is cut off.
bool NothingClipped(QWidget* dialog) {
    const QRect inside = dialog->rect();
    // The search covers nested children too. Hidden controls cannot be cut off, and child windows
    // such as a combo box's popup have a place of their own on the screen, so both are skipped.
    for (QWidget* child : dialog->findChildren<QWidget*>()) {
        if (!child->isVisible() || child->isWindow() || child->parentWidget() == nullptr) continue;
        // A control's position is relative to its parent, which may be a frame, so it is
        // translated to the dialog before the comparison. Touching the edge still counts as
        // inside.
        const QRect area(child->mapTo(dialog, QPoint(0, 0)), child->size());
        if (!inside.contains(area)) {
            qWarning("%s at %d,%d %dx%d lies outside the dialog of %dx%d", qPrintable(child->objectName()),
                     area.x(), area.y(), area.width(), area.height(), inside.width(), inside.height());
            // Stops at the first control that sticks out; the warning names it and gives both
            // sizes, since the caller learns just true or false.
            return false;
        }
    }
    return true;
}

// Plays the next modal dialog; a failed check inside leaves it open, so close it then.
void Play(std::function<void(QDialog*)> play, bool* seen) {
    // The script runs after Play has returned, so play is copied; seen is a pointer to the
    // caller's variable, which must live until the dialog has been played. A modal widget that is
    // not a QDialog leaves seen false.
    AnswerNextModal([play, seen](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (dialog == nullptr) return;
        *seen = true;
        // A failed check returns from the script before its closing click. The dialog would then
        // stay open and block the command for good, hence the reject below. A script that closed
        // the dialog itself keeps its result, because the dialog is no longer visible.
        play(dialog);
        if (dialog->isVisible()) dialog->reject();
    });
}

// QComboBox sends activated for a user's choice but not for setCurrentIndex. The surprise dialog
// tells picking from typing, so the signal is sent by hand to make this count as a pick.
void Pick(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
}

class BattleFlowDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void MassHealStartsFullyTickedAndNoneLeavesTheTwoOutside() {
        FlowFixture f;
        // Four different harms, so that the end of the test can tell which were healed and which
        // were left alone.
        Combatant& orc = f.battle.combatant(1);
        orc.CurHp = 4;
        orc.CapLoss = 5;
        orc.Saves = 2;
        orc.Stuns = 1;
        // The eight boxes that None clears. Cap. Loss and Saves lie outside this group and keep
        // their ticks.
        const char* frame[] = {"chkHits",      "chkBleed",     "chkStunNoParries", "chkStuns",
                               "chkLostInits", "chkMustParry", "chkBonusPenalty",  "chkPenalty"};
        // The second showing repeats the checks on the opening state: the ticks removed before the
        // cancel must be back.
        for (int showing = 0; showing < 2; ++showing) {
            bool seen = false;
            Play(
                [&](QDialog* dialog) {
                    QCOMPARE(dialog->objectName(), QStringLiteral("frmMassHeal"));
                    for (const char* name : frame) QVERIFY2(Find<QCheckBox>(dialog, name)->isChecked(), name);
                    QVERIFY(Find<QCheckBox>(dialog, "chkCapLoss")->isChecked());
                    QVERIFY(Find<QCheckBox>(dialog, "chkSaves")->isChecked());
                    QCOMPARE(QApplication::focusWidget(), Find<QCheckBox>(dialog, "chkHits"));
                    Screenshot(dialog, "massheal.png");
                    QVERIFY(NothingClipped(dialog));
                    Find<QPushButton>(dialog, "cmdNone")->click();
                    for (const char* name : frame)
                        QVERIFY2(!Find<QCheckBox>(dialog, name)->isChecked(), name);
                    QVERIFY(Find<QCheckBox>(dialog, "chkCapLoss")->isChecked());
                    Find<QPushButton>(dialog, "cmdAll")->click();
                    QVERIFY(Find<QCheckBox>(dialog, "chkPenalty")->isChecked());
                    Find<QPushButton>(dialog, "cmdNone")->click();
                    // None has cleared the frame and this clears Saves, which leaves Cap. Loss as
                    // the one box still ticked.
                    Find<QCheckBox>(dialog, "chkSaves")->setChecked(false);
                    // The first showing is cancelled, the second confirmed with only Cap. Loss ticked.
                    Find<QPushButton>(dialog, showing == 0 ? "cmdCancel" : "cmdOK")->click();
                },
                &seen);
            MassHeal(f.context);
            QVERIFY(seen);
            // Cancelling must heal nothing and write no log entry.
            if (showing == 0) {
                QCOMPARE(orc.CapLoss, std::int16_t{5});
                QCOMPARE(f.battle.State.LogText.Text(), std::string());
            }
        }
        // Of the four harms just the cap loss is gone; hits, stuns and saves show that unticked
        // boxes were respected.
        QCOMPARE(orc.CapLoss, std::int16_t{0});
        QCOMPARE(orc.Saves, std::int16_t{2});
        QCOMPARE(orc.CurHp, std::int16_t{4});
        QCOMPARE(orc.Stuns, std::int16_t{1});
        QVERIFY(f.battle.State.LogText.Text().find("mass healing done") != std::string::npos);
    }

    void SurpriseShowsEachCombatantAndStoresPicks() {
        FlowFixture f;
        f.battle.combatant(2).Saves = 1;
        // The answer to the question that Clear All asks; true stands for Yes.
        f.screen.askAnswers = {true};
        f.dice.Add({8, 8, 8});
        bool healSeen = false;
        bool seen = false;
        // Wrapped in a lambda because this script must not be planted yet: the mass-heal dialog
        // opens first and would take it.
        auto surpriseDialog = [&] {
            Play(
                [&](QDialog* dialog) {
                    QCOMPARE(dialog->objectName(), QStringLiteral("frmSurprise"));
                    QCOMPARE(dialog->windowTitle(), QStringLiteral("Surprise Combatants"));
                    auto* list = Find<QListWidget>(dialog, "lisCombatants");
                    auto* surprise = Find<QComboBox>(dialog, "cmbSurprise");
                    auto* saves = Find<QComboBox>(dialog, "cmbSaves");
                    auto* name = Find<QLabel>(dialog, "lblName");
                    QCOMPARE(list->count(), 3);
                    // Three blanks keep the place of the mark that a combatant with stored
                    // surprise gets.
                    QCOMPARE(list->item(0)->text(), QStringLiteral("   Orc"));
                    QCOMPARE(list->currentRow(), 0);
                    QCOMPARE(name->text(), QStringLiteral("Orc"));
                    QCOMPARE(surprise->currentText(), QStringLiteral("0"));
                    QCOMPARE(saves->currentText(), QStringLiteral("0"));
                    QCOMPARE(QApplication::focusWidget(), list);
                    QCOMPARE(Find<QPushButton>(dialog, "cmdOK")->text(), QStringLiteral("Begin"));
                    QCOMPARE(Find<QPushButton>(dialog, "cmdCancel")->text(), QStringLiteral("Cancel Begin"));

                    // Stored at once, so the mark appears in the list before the selection moves
                    // on.
                    Pick(surprise, 4);  // 20
                    QCOMPARE(list->item(0)->text(), QString::fromUtf8("\u00BB Orc"));
                    list->setCurrentRow(1);
                    QCOMPARE(name->text(), QStringLiteral("Elf"));
                    // The boxes follow the selected row: the Elf has 1 save where the Orc had 0.
                    QCOMPARE(saves->currentText(), QStringLiteral("1"));
                    surprise->setEditText("15");  // typed, not picked: not stored
                    Pick(saves, 3);
                    list->setCurrentRow(2);
                    Pick(surprise, 1);
                    // Takes back the picks of the other rows too, not just the Troll's: the Orc's
                    // 20 and the Elf's saves are gone at the end of the test.
                    Find<QPushButton>(dialog, "cmdClearAll")->click();  // answered Yes
                    QCOMPARE(list->item(2)->text(), QStringLiteral("   Troll"));
                    QCOMPARE(surprise->currentText(), QStringLiteral("0"));
                    // Picked after the clearing, so this is the one surprise that reaches the
                    // battle.
                    Pick(surprise, 5);  // 30 for the Troll
                    Screenshot(dialog, "surprise.png");
                    QVERIFY(NothingClipped(dialog));
                    Find<QPushButton>(dialog, "cmdOK")->click();
                },
                &seen);
        };
        // The surprise dialog opens once the (cancelled) mass-heal dialog has closed.
        Play(
            [&](QDialog* dialog) {
                QCOMPARE(dialog->objectName(), QStringLiteral("frmMassHeal"));
                // Planted while the mass-heal dialog is still open, because BeginEnd opens the
                // next dialog as soon as this one closes.
                surpriseDialog();
                Find<QPushButton>(dialog, "cmdCancel")->click();
            },
            &healSeen);
        BeginEnd(f.context);
        QVERIFY(healSeen);
        QVERIFY(seen);
        QCOMPARE(f.battle.State.Phase, 0);
        // With these rolls a combatant without surprise acts at 1. The Troll's 30 is added to
        // that: 1 + 30 = 31.
        QCOMPARE(f.battle.combatant(1).NextAction, std::int16_t{1});
        QCOMPARE(f.battle.combatant(2).NextAction, std::int16_t{1});
        // The Elf started with 1 save and was given others; Clear All has set them to 0.
        QCOMPARE(f.battle.combatant(2).Saves, std::int16_t{0});
        QCOMPARE(f.battle.combatant(3).NextAction, std::int16_t{31});
    }

    // Typed into the surprise box, "1" or "3" and then Tab: nothing is stored, and completion
    // does not turn the typing into 10 or 30 either.
    void SurpriseTypedIsNeitherCompletedNorStored() {
        FlowFixture f;
        f.dice.Add({8, 8, 8});
        bool seen = false;
        bool healSeen = false;
        Play(
            [&](QDialog* heal) {
                Play(
                    [&](QDialog* dialog) {
                        auto* list = Find<QListWidget>(dialog, "lisCombatants");
                        auto* surprise = Find<QComboBox>(dialog, "cmbSurprise");
                        // List rows count from 0 and combatants from 1, hence row + 1 below. Both
                        // texts are the beginning of an entry in the list, which is where
                        // completion would step in.
                        for (const auto& [row, typed] : {std::pair{0, "1"}, std::pair{1, "3"}}) {
                            list->setCurrentRow(row);
                            surprise->setFocus(Qt::TabFocusReason);
                            surprise->lineEdit()->selectAll();
                            QTest::keyClicks(surprise->lineEdit(), typed);
                            // Leaving the box is the moment at which an editable combo box could
                            // still complete or commit the text.
                            QTest::keyClick(surprise->lineEdit(), Qt::Key_Tab);
                            QCOMPARE(surprise->currentText(), QString(typed));
                            // A stored surprise would show in NextAction and as the mark in the
                            // list, so both are checked while the dialog is open.
                            QCOMPARE(f.battle.combatant(row + 1).NextAction, std::int16_t{0});
                            QVERIFY(!list->item(row)->text().startsWith(QString::fromUtf8("\u00BB")));
                        }
                        Find<QPushButton>(dialog, "cmdOK")->click();
                    },
                    &seen);
                Find<QPushButton>(heal, "cmdCancel")->click();
            },
            &healSeen);
        BeginEnd(f.context);
        QVERIFY(seen);
        QCOMPARE(f.battle.State.Phase, 0);
        // Had 10 or 30 been stored, these two would act later than 1.
        for (int row : {1, 2}) QCOMPARE(f.battle.combatant(row).NextAction, std::int16_t{1});
    }

    void SurpriseWithoutCombatantsDisablesItsBoxesAndCancelStops() {
        // Set up by hand, since FlowFixture would add three combatants.
        Battle battle;
        FlowScreen screen;
        ScriptedDice dice;
        CommandContext context{{battle, screen, dice, {}}, screen};
        battle.EventCount = 1;
        battle.event(1) = BattleEvent{5, "Bridge falls"};
        // Cancel first, then Begin, on the same dialog object: the second run must not inherit the
        // refusal of the first.
        for (bool begin : {false, true}) {
            bool seen = false;
            Play(
                [&](QDialog* dialog) {
                    QCOMPARE(Find<QListWidget>(dialog, "lisCombatants")->count(), 0);
                    QVERIFY(!Find<QComboBox>(dialog, "cmbSurprise")->isEnabled());
                    QVERIFY(!Find<QComboBox>(dialog, "cmbSaves")->isEnabled());
                    QCOMPARE(Find<QLabel>(dialog, "lblName")->text(), QString());
                    Find<QPushButton>(dialog, begin ? "cmdOK" : "cmdCancel")->click();
                },
                &seen);
            // Opened through the screen and not through BeginEnd, so that the dialog's own answer
            // can be compared with the button pressed.
            SurpriseForm form(context);
            QCOMPARE(screen.SurpriseDialog(form), begin);
            QVERIFY(seen);
        }
    }

    void InterruptListsTheSavesAndRefusesAnEmptyPhase() {
        FlowFixture f;
        f.Running(37, 1);
        // The Orc has no saves and is not listed. The list then holds two names, and list
        // positions no longer match the rows of the battle.
        f.battle.combatant(2).Saves = 1;
        f.battle.combatant(3).Saves = 2;
        bool seen = false;
        Play(
            [&](QDialog* dialog) {
                QCOMPARE(dialog->objectName(), QStringLiteral("frmInterrupt"));
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Select the Interrupter"));
                auto* list = Find<QListWidget>(dialog, "lisCombatants");
                auto* when = Find<QLineEdit>(dialog, "txtWhen");
                QCOMPARE(list->count(), 2);
                QCOMPARE(list->item(1)->text(), QStringLiteral("Troll"));
                // The row travels with the entry: the Troll is at position 1 but is combatant 3.
                QCOMPARE(list->item(1)->data(Qt::UserRole).toInt(), 3);
                QCOMPARE(list->currentRow(), 0);
                QCOMPARE(Find<QLabel>(dialog, "lblName")->text(), QStringLiteral("Elf"));
                // The current phase is the suggested one.
                QCOMPARE(when->text(), QStringLiteral("37"));
                QCOMPARE(QApplication::focusWidget(), list);
                list->setCurrentRow(1);
                QCOMPARE(Find<QLabel>(dialog, "lblSaves")->text(), QStringLiteral("2"));
                // Running gave row 3 the phase 37 + 20 = 57.
                QCOMPARE(Find<QLabel>(dialog, "lblNextAction")->text(), QStringLiteral("57"));
                Screenshot(dialog, "interrupt.png");
                QVERIFY(NothingClipped(dialog));

                // An empty phase is refused with one recorded message, and the dialog stays open
                // so that the user can correct it.
                when->clear();
                Find<QPushButton>(dialog, "cmdOK")->click();
                QVERIFY(dialog->isVisible());
                QCOMPARE(f.screen.CallsOf("RuleBroken").size(), std::size_t{1});
                when->setFocus();
                QTest::keyClicks(when, "4x0");  // the letter is refused
                QCOMPARE(when->text(), QStringLiteral("40"));
                Find<QPushButton>(dialog, "cmdOK")->click();
            },
            &seen);
        Interrupt(f.context);
        QVERIFY(seen);
        // Interrupting costs one save, 2 becoming 1, and makes the Troll the acting combatant at
        // the typed phase in place of 57.
        QCOMPARE(f.battle.combatant(3).Saves, std::int16_t{1});
        QCOMPARE(f.battle.combatant(3).NextAction, std::int16_t{40});
        QCOMPARE(f.battle.State.Acting_Combatant, 3);
        QVERIFY(f.battle.State.LogText.Text().find("Orc was interrupted by Troll acting on phase 40.") !=
                std::string::npos);
    }

    void InterruptCancelChangesNothing() {
        FlowFixture f;
        f.Running(37, 1);
        f.battle.combatant(2).Saves = 1;
        bool seen = false;
        Play([](QDialog* dialog) { Find<QPushButton>(dialog, "cmdCancel")->click(); }, &seen);
        Interrupt(f.context);
        QVERIFY(seen);
        // The save would be the price of an interruption, so it has to be still there.
        QCOMPARE(f.battle.combatant(2).Saves, std::int16_t{1});
        QCOMPARE(f.battle.State.LogText.Text(), std::string());
    }

    void MovePreparesTheBoxesAndRefusesWhatCannotBeResolved() {
        FlowFixture f;
        f.Running(20, 1);
        Combatant& orc = f.battle.combatant(1);
        orc.MV = 15;
        orc.Stuns = 1;
        orc.MN = 10;
        orc.Penalty = -5;
        int beeps = 0;
        SetBeepHandler([&beeps] { ++beeps; });
        f.dice.Add({50, 8});
        bool seen = false;
        Play(
            [&](QDialog* dialog) {
                QCOMPARE(dialog->objectName(), QStringLiteral("frmMove"));
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Move Orc"));
                auto* mv = Find<QLineEdit>(dialog, "txtMV");
                auto* mn = Find<QLineEdit>(dialog, "txtMN");
                auto* pace = Find<QComboBox>(dialog, "cmbPace");
                auto* distance = Find<QLineEdit>(dialog, "txtDistance");
                // The stunned Orc's MV of 15 is halved and rounded down to 7. The boxes open with
                // adjusted values, not with those of the record.
                QCOMPARE(mv->text(), QStringLiteral("7"));
                QCOMPARE(mn->text(), QStringLiteral("5"));
                QCOMPARE(pace->currentText(), QStringLiteral("2"));
                QCOMPARE(pace->count(), 6);
                QCOMPARE(distance->text(), QStringLiteral("10"));
                QCOMPARE(QApplication::focusWidget(), pace);
                Screenshot(dialog, "move.png");
                QVERIFY(NothingClipped(dialog));

                // Writes the adjusted values from the boxes into the record and leaves the dialog
                // open; the move itself has not happened yet.
                Find<QPushButton>(dialog, "cmdSaveChanges")->click();
                QCOMPARE(orc.MV, std::int16_t{7});
                QCOMPARE(orc.MN, std::int16_t{5});
                QVERIFY(dialog->isVisible());

                pace->lineEdit()->selectAll();
                // The letter is refused with one beep and the typing goes on around it, which
                // leaves 1.5, a pace with a fraction.
                QTest::keyClicks(pace->lineEdit(), "1x.5");
                QCOMPARE(pace->currentText(), QStringLiteral("1.5"));
                QCOMPARE(beeps, 1);
                // An empty distance cannot be resolved: the message names the box and the dialog
                // stays open for another try.
                distance->clear();
                Find<QPushButton>(dialog, "cmdOK")->click();
                QVERIFY(dialog->isVisible());
                const auto refused = f.screen.CallsOf("RuleBroken");
                QCOMPARE(refused.size(), std::size_t{1});
                QVERIFY(refused[0].find("Distance box") != std::string::npos);
                distance->setText("5");
                Find<QPushButton>(dialog, "cmdOK")->click();
            },
            &seen);
        Move(f.context);
        // Takes the handler back while beeps, which it refers to, still exists.
        SetBeepHandler({});
        QVERIFY(seen);
        QVERIFY(!f.screen.move.isVisible());
        // 50 + 5 + 110 - 45 = 120: 100 percent of 7 x 1.5 is a reach of 10.5, so 5 feet are 47 percent.
        QVERIFY(f.battle.State.LogText.Text().find(
                    "Orc moved 5' (pushed back 14 phases, will act at -47 on phase 34).") !=
                std::string::npos);
    }

    // Keys go to the focused pace box as the keyboard sends them: the filter holds there too, and
    // Enter moves as the default button does.
    void MovePaceTypedAtTheFocusedBoxAndEnterMoves() {
        FlowFixture f;
        f.Running(20, 1);
        f.battle.combatant(1).MV = 50;
        int beeps = 0;
        SetBeepHandler([&beeps] { ++beeps; });
        f.dice.Add({50, 8});
        bool seen = false;
        Play(
            [&](QDialog* dialog) {
                auto* pace = Find<QComboBox>(dialog, "cmbPace");
                QCOMPARE(QApplication::focusWidget(), pace);
                pace->lineEdit()->selectAll();
                // Sent to the combo box itself and not to its line edit as in the test above,
                // because that is the widget holding the focus.
                QTest::keyClicks(pace, "3x");
                QCOMPARE(pace->currentText(), QStringLiteral("3"));
                QCOMPARE(beeps, 1);
                // The key must both accept the dialog and leave the pace as typed, so the log
                // below is checked for pace 3.
                QTest::keyClick(pace, Qt::Key_Return);
                QVERIFY(!dialog->isVisible());
            },
            &seen);
        Move(f.context);
        SetBeepHandler({});
        QVERIFY(seen);
        // 50 + 110 - 90 = 70 reads 50 percent: a reach of 50 x 3 x 0.5 = 75, so 10 feet are 13 percent.
        QCOMPARE(
            f.battle.State.LogText.Text(),
            std::string(test::LogEntryStart(20) + "Orc moved 10' (pushed back 3 phases, will act at -13 on "
                                                  "phase 23).\\par "));
    }

    // "1." stands as typed and is read as pace 1; completion must not make it 1.5.
    void MovePaceTypedStandsAsTyped() {
        FlowFixture f;
        f.Running(20, 1);
        f.battle.combatant(1).MV = 50;
        f.dice.Add(50);
        bool seen = false;
        Play(
            [&](QDialog* dialog) {
                auto* pace = Find<QComboBox>(dialog, "cmbPace");
                pace->lineEdit()->selectAll();
                QTest::keyClicks(pace, "1.");
                // Leaving the box gives completion its chance to change the text, so the pace is
                // compared after the Tab.
                QTest::keyClick(pace, Qt::Key_Tab);
                QCOMPARE(pace->currentText(), QStringLiteral("1."));
                QTest::mouseClick(Find<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
            },
            &seen);
        Move(f.context);
        QVERIFY(seen);
        // 50 + 110 - 30 = 130 reads 100 percent: a reach of 50 x 1, so 10 feet are 20 percent.
        QCOMPARE(
            f.battle.State.LogText.Text(),
            std::string(test::LogEntryStart(20) + "Orc moved 10' (pushed back 6 phases, will act at -20 on "
                                                  "phase 26).\\par "));
    }

    void MoveCancelLeavesTheBattleAlone() {
        FlowFixture f;
        f.Running(20, 1);
        f.battle.combatant(1).MV = 50;
        bool seen = false;
        Play(
            [](QDialog* dialog) {
                // Changed before the cancel, so that the second showing can prove that the pace
                // was set back.
                Find<QComboBox>(dialog, "cmbPace")->setEditText("3");
                Find<QPushButton>(dialog, "cmdCancel")->click();
            },
            &seen);
        Move(f.context);
        QVERIFY(seen);
        // No entry in the log means that the move was not carried out.
        QCOMPARE(f.battle.State.LogText.Text(), std::string());
        // The next showing starts again from pace 2 and distance 10.
        bool again = false;
        Play(
            [](QDialog* dialog) {
                QCOMPARE(Find<QComboBox>(dialog, "cmbPace")->currentText(), QStringLiteral("2"));
                Find<QPushButton>(dialog, "cmdCancel")->click();
            },
            &again);
        Move(f.context);
        QVERIFY(again);
    }

    void EventsListsEditsAndReordersAsTheGameMasterTypes() {
        FlowFixture f;
        f.Running(37, 1);
        f.battle.EventCount = 2;
        f.battle.event(1) = BattleEvent{10, "Horn"};
        f.battle.event(2) = BattleEvent{40, "Rain"};
        // Answers the question that comes before an event is deleted.
        f.screen.askAnswers = {true};
        bool seen = false;
        Play(
            [&](QDialog* dialog) {
                QCOMPARE(dialog->objectName(), QStringLiteral("frmEvents"));
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Events"));
                auto* list = Find<QListWidget>(dialog, "lisEvents");
                auto* phase = Find<QLineEdit>(dialog, "txtPhase");
                auto* description = Find<QLineEdit>(dialog, "txtDescription");
                QCOMPARE(list->count(), 2);
                QCOMPARE(list->item(0)->text(), QStringLiteral("10: Horn"));
                QCOMPARE(list->currentRow(), 0);
                QCOMPARE(phase->text(), QStringLiteral("10"));
                QCOMPARE(description->text(), QStringLiteral("Horn"));
                QVERIFY(phase->isEnabled());
                QVERIFY(Find<QPushButton>(dialog, "cmdDelete")->isEnabled());
                QCOMPARE(QApplication::focusWidget(), list);

                // A new event gets the current phase, 37, and so lands between 10 and 40 at
                // position 1. Its phase box has the focus with the text selected, ready to be
                // overtyped.
                Find<QPushButton>(dialog, "cmdNew")->click();
                QCOMPARE(list->count(), 3);
                QCOMPARE(list->currentRow(), 1);
                QCOMPARE(phase->text(), QStringLiteral("37"));
                QCOMPARE(QApplication::focusWidget(), phase);
                QTest::keyClick(phase, Qt::Key_Backspace);  // the selected text goes
                // The list is sorted again while the phase is being typed, without leaving the
                // box. At 45 the event moves behind the one at 40, and the selection has to move
                // with it, or further typing would change another event.
                QTest::keyClicks(phase, "45");
                QCOMPARE(list->currentRow(), 2);
                QCOMPARE(list->item(2)->text(), QStringLiteral("45: "));
                description->setFocus();
                QTest::keyClicks(description, "Bell");
                QCOMPARE(list->item(2)->text(), QStringLiteral("45: Bell"));
                Screenshot(dialog, "events.png");
                QVERIFY(NothingClipped(dialog));

                list->setCurrentRow(0);
                // Removes the event at 10, so the later ones move up and Rain becomes the first.
                Find<QPushButton>(dialog, "cmdDelete")->click();
                QCOMPARE(list->count(), 2);
                QCOMPARE(list->item(0)->text(), QStringLiteral("40: Rain"));
                Find<QPushButton>(dialog, "cmdClose")->click();
            },
            &seen);
        EditEvents(f.context);
        QVERIFY(seen);
        QCOMPARE(f.battle.EventCount, std::int16_t{2});
        // Read from the battle, where the events have to stand in the order of their phases.
        QCOMPARE(f.battle.event(1), (BattleEvent{40, "Rain"}));
        QCOMPARE(f.battle.event(2), (BattleEvent{45, "Bell"}));
        // Deleting asked once; adding and editing asked nothing.
        QCOMPARE(f.screen.CallsOf("Ask").size(), std::size_t{1});
    }

    // A phase typed beyond 32767 is stored as 32767, and the list shows what is stored, also
    // while the description is typed after it.
    void EventsListShowsAClampedPhaseAsStored() {
        FlowFixture f;
        f.battle.EventCount = 2;
        f.battle.event(1) = BattleEvent{10, "Horn"};
        f.battle.event(2) = BattleEvent{40, "Rain"};
        bool seen = false;
        Play(
            [&](QDialog* dialog) {
                auto* list = Find<QListWidget>(dialog, "lisEvents");
                auto* phase = Find<QLineEdit>(dialog, "txtPhase");
                phase->setFocus(Qt::TabFocusReason);
                phase->selectAll();
                // Typed over the 10 of Horn. The phase is cut to the largest 16-bit value, and the
                // event moves behind the one at 40, so it is now event 2 at list position 1.
                QTest::keyClicks(phase, "40000");
                QCOMPARE(f.battle.event(2).Phase, std::int16_t{32767});
                QCOMPARE(list->currentRow(), 1);
                QCOMPARE(list->item(1)->text(), QStringLiteral("32767: Horn"));
                auto* description = Find<QLineEdit>(dialog, "txtDescription");
                description->setFocus(Qt::TabFocusReason);
                // Coming in by Tab selects the whole text, so the first key would replace it. End
                // drops the selection and puts the cursor behind "Horn".
                QTest::keyClick(description, Qt::Key_End);
                QTest::keyClicks(description, "s");
                QCOMPARE(list->item(1)->text(), QStringLiteral("32767: Horns"));
                Find<QPushButton>(dialog, "cmdClose")->click();
            },
            &seen);
        EditEvents(f.context);
        QVERIFY(seen);
        QCOMPARE(f.battle.event(2), (BattleEvent{32767, "Horns"}));
    }

    void EventsWithoutEventsGreysTheBoxes() {
        FlowFixture f;
        bool seen = false;
        Play(
            [&](QDialog* dialog) {
                auto* phase = Find<QLineEdit>(dialog, "txtPhase");
                auto* description = Find<QLineEdit>(dialog, "txtDescription");
                QCOMPARE(Find<QListWidget>(dialog, "lisEvents")->count(), 0);
                QCOMPARE(phase->text(), QStringLiteral("0"));
                for (QLineEdit* box : {phase, description}) {
                    QVERIFY(!box->isEnabled());
                    // Compares the colour used in the disabled state, so a box that is disabled
                    // but still looks white fails too.
                    QCOMPARE(box->palette().color(QPalette::Disabled, QPalette::Base), QColor(192, 192, 192));
                }
                QVERIFY(!Find<QPushButton>(dialog, "cmdDelete")->isEnabled());
                QVERIFY(Find<QPushButton>(dialog, "cmdNew")->isEnabled());
                Screenshot(dialog, "events-empty.png");
                QVERIFY(NothingClipped(dialog));
                // The first event brings the boxes back to life without the dialog being reopened.
                Find<QPushButton>(dialog, "cmdNew")->click();
                QVERIFY(phase->isEnabled());
                QCOMPARE(Find<QListWidget>(dialog, "lisEvents")->item(0)->text(), QStringLiteral("0: "));
                Find<QPushButton>(dialog, "cmdClose")->click();
            },
            &seen);
        EditEvents(f.context);
        QVERIFY(seen);
        // The event stays although its description was left empty.
        QCOMPARE(f.battle.EventCount, std::int16_t{1});
    }
    void TheProgramScreenKeepsOneMoveDialogAndWarnsOverIt() {
        ScriptedDice dice{50, 8, 50, 8};
        MainWindow window(dice);
        Battle& battle = window.battle();
        battle.Prefs.AutoSave = false;
        battle.CombatantCount = 2;
        for (int row : {1, 2}) {
            battle.combatant(row).Name = row == 1 ? "Orc" : "Elf";
            battle.combatant(row).CurHp = battle.combatant(row).OptHp = 20;
            battle.combatant(row).MV = 50;
            battle.combatant(row).NextAction = static_cast<std::int16_t>(10 * row);
        }
        window.screen().Refresh();
        battle.State.Phase = 10;
        battle.State.Acting_Combatant = 1;

        // Kept outside the scripts, because the second one compares its dialog with it.
        QDialog* first = nullptr;
        QString warning;
        bool seen = false;
        Play(
            [&](QDialog* dialog) {
                first = dialog;
                QCOMPARE(dialog->parentWidget(), static_cast<QWidget*>(&window));
                Find<QLineEdit>(dialog, "txtDistance")->clear();
                // Planted before the click: the warning is modal and would otherwise block the
                // click with nobody to press OK.
                AnswerNextMessageBox("OK", &warning);
                Find<QPushButton>(dialog, "cmdOK")->click();
                QVERIFY(dialog->isVisible());
                // After the refusal the same showing goes on and a valid distance is accepted.
                Find<QLineEdit>(dialog, "txtDistance")->setText("90");
                Find<QPushButton>(dialog, "cmdOK")->click();
            },
            &seen);
        Move(window.context());
        QVERIFY(seen);
        QVERIFY(warning.contains("Distance box"));
        QVERIFY(battle.State.LogText.Text().find("Orc moved 90'.") != std::string::npos);

        bool again = false;
        Play(
            [&](QDialog* dialog) {
                // The same object is shown again, so title and boxes must be prepared anew: the
                // Elf's name, and distance 10 in place of the 90 typed before.
                QCOMPARE(dialog, first);
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Move Elf"));
                QCOMPARE(Find<QLineEdit>(dialog, "txtDistance")->text(), QStringLiteral("10"));
                Find<QPushButton>(dialog, "cmdCancel")->click();
            },
            &again);
        battle.State.Acting_Combatant = 2;
        Move(window.context());
        QVERIFY(again);
    }
};

}  // namespace vesk::test

// The main it generates creates the QApplication that the widgets above need.
QTEST_MAIN(vesk::test::BattleFlowDialogsTest)
#include "BattleFlowDialogsTest.moc"
