// A whole battle played through the main window, as a game master plays it: every record is
// typed into the editor, every command is a click or a menu entry, every dialog is answered
// through its widgets. The dice are scripted step by step, so each step also proves how many
// rolls it used.
#include "support/LogRtf.h"
#include "support/Rolls.h"
#include "support/ScriptedDice.h"
#include "ui/BattleBar.h"
#include "ui/CombatantEditor.h"
#include "ui/DialogSupport.h"
#include "ui/MainMenus.h"
#include "ui/MainWindow.h"
#include "ui/RichTextView.h"
#include "ui/support/DialogAnswers.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTreeView>

#include <array>
#include <memory>

namespace vesk {

using test::AnswerDialog;
using test::AnswerFileDialog;
using test::AnswerInputBox;
using test::AnswerMessage;
using test::AnswerPrintDialogWithPdf;
using test::ChooseByKeyboard;
using test::Find;
using test::HoldsFocus;
using test::InitiativeFor;
using test::TypeInto;
using test::TypeKeys;

namespace {

// The û puts the name through each of its forms: U+00FB is 251 in the RTF escape below and the
// UTF-8 bytes C3 BB in Combatant::Name.
const QString kGoblin = QStringLiteral("Gr\u00FBk");
// The same name as it stands in the log: outside ASCII as an RTF Unicode escape.
const std::string kGoblinInLog = "Gr\\u251?k";

// Builds the log text expected for one entry: the start for its phase, the body, then the
// paragraph mark. The body goes in unescaped, so callers must pass kGoblinInLog and not kGoblin.
std::string Entry(int phase, const std::string& body) {
    return test::LogEntryStart(phase) + body + "\\par ";
}

}  // namespace

// One long test slot drives the window, and the private helpers wrap the steps it repeats. A step
// plans its dialog answers, queues its dice, acts, and then calls CheckStep, which demands that no
// answer went wrong and no roll is left. The helpers share the dice, the window and the problem
// list, so they work only between init and cleanup, while the window exists.
class BattleEndToEndTest : public QObject {
    Q_OBJECT

private:
    // Rolls are queued just before the action that uses them, in the order it uses them. Declared
    // before the window, so it is also destroyed after it.
    test::ScriptedDice dice_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<QTemporaryDir> folder_;
    // Filled by the dialog answers. It is not cleared between steps, so one problem also fails
    // each later CheckStep.
    QStringList problems_;
    // Counts beeps from the handler set in initTestCase. A battle played correctly must leave it
    // at 0.
    int beeps_ = 0;

    // These shortcuts dereference window_, so they are valid only after init has built it and
    // before cleanup resets it.
    MainWindow& W() { return *window_; }
    Battle& B() { return window_->battle(); }
    CombatantEditor& E() { return window_->editor(); }
    BattleBar& Bar() { return window_->battleBar(); }
    MainMenus& M() { return window_->menus(); }
    // Puts a file into the test's temporary folder, so that autosave, battle and PDF files vanish
    // with it.
    QString Path(const char* name) const { return folder_->filePath(QString::fromLatin1(name)); }

    // Every dialog answer was the one planned, and every roll of the step was used.
    void CheckStep(const char* step) {
        // A failed QVERIFY2 returns from this helper alone, so the test itself must ask
        // currentTestFailed() afterwards to stop.
        QVERIFY2(problems_.isEmpty(), qPrintable(QString::fromLatin1(step) + ": " + problems_.join("; ")));
        // A roll left over means the step rolled fewer dice than planned, and it would otherwise
        // be used by the next step.
        QVERIFY2(dice_.Remaining() == 0, step);
        // A dialog still open here would swallow the clicks and keys of the next step.
        QVERIFY2(QApplication::activeModalWidget() == nullptr, step);
        // The offscreen platform has no window manager to hand the activation back to the main
        // window when a dialog closes; do what one would, so that typing reaches the editor.
        QVERIFY2(test::Activate(W()), step);
    }

    // Selects an entry by a real click. The text must match exactly, leading blanks included, and
    // must occur once, so a duplicate name fails instead of picking the wrong row.
    void ClickItem(QListWidget& list, const QString& text) {
        const QList<QListWidgetItem*> found = list.findItems(text, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(text));
        // The rectangle is in viewport coordinates, which is why the click goes to the viewport
        // and not to the list itself.
        const QRect rect = list.visualItemRect(found.first());
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(list.currentItem(), found.first());
    }

    // Returns the texts in row order, so a comparison checks the order of a list as well as its
    // content.
    QStringList Items(const QListWidget& list) {
        QStringList items;
        for (int i = 0; i < list.count(); ++i) items << list.item(i)->text();
        return items;
    }

    // Adds one entry to an effect list through its "+" button and frmBonusPenalty.
    void AddEffect(QPushButton& plus, const QString& amount, const QString& rounds, const QString& caption) {
        // Written by the dialog answer and compared once the dialog has closed. The answer holds a
        // reference to it, so it must have run before this method returns; the click below sees to
        // that.
        QString seenCaption;
        AnswerDialog(
            "frmBonusPenalty",
            [&, amount, rounds](QDialog& dialog) {
                seenCaption = dialog.windowTitle();
                TypeInto(*Find<QLineEdit>(&dialog, "txtBonusPenalty"), amount);
                TypeInto(*Find<QLineEdit>(&dialog, "txtNumRounds"), rounds);
                Find<QPushButton>(&dialog, "cmdOK")->click();
            },
            problems_);
        // The answer has to be planned before this click, because the click is what brings the
        // dialog up.
        QTest::mouseClick(&plus, Qt::LeftButton);
        CheckStep("effect entry");
        // The same dialog serves both effect lists, and its caption tells which list the button
        // opened it for.
        QCOMPARE(seenCaption, caption);
    }

    // One box to fill: the object name of its widget, and the text to type there.
    struct Typed {
        const char* box;
        QString text;
    };

    // New, then the name and every other box typed in, as a game master fills in a card.
    void MakeCombatant(const QString& name, const QString& armour, const std::vector<Typed>& boxes) {
        // New must put the focus into the name box with the default name selected. Both are
        // checked before typing, because a wrong focus would send the name into another box.
        QTest::mouseClick(E().cmdNew, Qt::LeftButton);
        QVERIFY2(HoldsFocus(*E().txtName), qPrintable(name));
        // With the default name selected, the first key typed replaces all of it.
        QCOMPARE(E().txtName->selectedText(), QStringLiteral("Unnamed Combatant"));
        TypeKeys(*E().txtName, name);
        for (const Typed& typed : boxes) {
            // The boxes are found by object name anywhere in the window, so a renamed widget fails
            // here with its name instead of through a null pointer.
            QWidget* box = W().findChild<QWidget*>(QString::fromLatin1(typed.box));
            QVERIFY2(box != nullptr, typed.box);
            TypeInto(*box, typed.text);
        }
        // Armour is chosen last and by keyboard. The result is checked because a text missing from
        // the list cannot be chosen.
        QVERIFY(ChooseByKeyboard(*E().cmbAT, armour));
        CheckStep("new combatant");
    }

    // The battle bar as the game master reads it; a null `ws` leaves the cost box unchecked.
    void CheckBar(const char* phase, const QString& action, const QString& status, const char* ws) {
        // Each comparison returns at the first difference, so a wrong phase hides the checks after
        // it. The test itself goes on until its next currentTestFailed().
        QCOMPARE(Bar().lblPhase->text(), QString::fromLatin1(phase));
        QCOMPARE(Bar().lblAction->text(), action);
        QCOMPARE(Bar().lblStatus->text(), status);
        if (ws != nullptr) QCOMPARE(Bar().txtWS->text(), QString::fromLatin1(ws));
    }

    // The viewer's text as shown, after `open` brought it up; `inside` runs while it is open.
    QString ShowViewer(QAction& open, QString* caption, const std::function<void(QDialog&)>& inside = {}) {
        // Plans the answer, triggers the action and hands back what the viewer showed. The text is
        // copied while the dialog is open, since the dialog may be gone once trigger() returns.
        // Callers still have to run CheckStep.
        QString shown;
        AnswerDialog(
            "frmDamageReport",
            [&](QDialog& dialog) {
                if (caption != nullptr) *caption = dialog.windowTitle();
                shown = Find<RichTextView>(&dialog, "rtbDamageReport")->PlainText();
                // Runs after the text is read and before OK, so it can use the open viewer, for
                // example to print from it.
                if (inside) inside(dialog);
                Find<QPushButton>(&dialog, "cmdOK")->click();
            },
            problems_);
        open.trigger();
        return shown;
    }

private slots:
    // Test mode gives QStandardPaths separate locations, which keeps the user's own settings and
    // data out of the test. Beeps are counted instead of sounded.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        SetBeepHandler([this]() { ++beeps_; });
    }

    // Gives each test slot a new folder and a new window. The window must be active before the
    // first key is typed, or the focus checks fail.
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        window_ = std::make_unique<MainWindow>(dice_);
        window_->show();
        QVERIFY(test::Activate(W()));
    }

    // The window goes first, so the folder with its files outlives it.
    void cleanup() {
        window_.reset();
        folder_.reset();
    }

    // Plays one continuous battle: each step starts from the state the one before it left, so a
    // changed number early on shifts the expected phases, hits and log after it. The expected
    // values are sums of the typed values and the scripted rolls, written out term by term.
    void playsABattleFromTheFirstCombatantToTheReopenedFile() {
        // -- three combatants, made with New and typed into the editor --
        MakeCombatant("Brenna", "12",
                      {{"txtDelay", "20"},
                       {"txtMV", "60"},
                       {"txtMN", "10"},
                       {"txtDB", "30"},
                       {"txtOptHp", "50"},
                       {"txtCurHp", "30"},
                       {"txtAttacks", "80 bs"},
                       {"txtNotes", "Leads the patrol\nowes the smith"}});
        // A failure inside a helper ends only the helper. Without this return the battle would go
        // on from a wrong state and report misleading failures.
        if (QTest::currentTestFailed()) return;
        // No delay is typed for the Orc, so the 30 checked below is the default of a new
        // combatant.
        MakeCombatant(
            "Orc", "4",
            {{"txtMV", "70"}, {"txtMN", "5"}, {"txtDB", "10"}, {"txtOptHp", "45"}, {"txtCurHp", "45"}});
        if (QTest::currentTestFailed()) return;
        // Amount and rounds end up in the record as "-20 1,": a blank between them and a comma
        // after the entry.
        AddEffect(*E().cmdMPPlus, "-20", "1", "Must Parry");
        if (QTest::currentTestFailed()) return;
        MakeCombatant(
            kGoblin, "1",
            {{"txtDelay", "25"}, {"txtDB", "20"}, {"txtOptHp", "40"}, {"txtCurHp", "40"}, {"txtClot", "50"}});
        if (QTest::currentTestFailed()) return;
        // Two entries of the same amount merge; the list stays in the order of the amounts.
        AddEffect(*E().cmdBPPlus, "+10", "2", "Bonus/Penalty");
        AddEffect(*E().cmdBPPlus, "-5", "1", "Bonus/Penalty");
        AddEffect(*E().cmdBPPlus, "10", "1", "Bonus/Penalty");
        if (QTest::currentTestFailed()) return;
        // "+10" for 2 rounds and "10" for 1 round count as the same amount and become one entry of
        // 3 rounds. The -5 entered between them sorts first.
        QCOMPARE(Items(*E().lisBonusPenalty), QStringList({"-5 (1 rnd)", "+10 (3 rnds)"}));
        QCOMPARE(beeps_, 0);

        QCOMPARE(B().CombatantCount, 3);
        QCOMPARE(Items(*E().lisCombatants), QStringList({"Brenna", "Orc", kGoblin}));
        // These are references into the battle, counted from 1, so the checks below see each
        // change as it happens. They serve until the battle is emptied; after that the copies in
        // before are used.
        const Combatant& brenna = B().combatant(1);
        const Combatant& orc = B().combatant(2);
        const Combatant& goblin = B().combatant(3);
        QCOMPARE(brenna.Delay, 20);
        QCOMPARE(brenna.MV, 60);
        QCOMPARE(brenna.MN, 10);
        QCOMPARE(brenna.DB, 30);
        QCOMPARE(brenna.CurHp, 30);
        QCOMPARE(brenna.OptHp, 50);
        QCOMPARE(brenna.AT, 12);
        QCOMPARE(brenna.Attacks, std::string("80 bs"));
        QCOMPARE(brenna.Notes, std::string("Leads the patrol\nowes the smith"));
        QCOMPARE(orc.Delay, 30);
        QCOMPARE(orc.AT, 4);
        QCOMPARE(orc.MustParry, std::string("-20 1,"));
        QCOMPARE(goblin.Name, std::string("Gr\xC3\xBBk"));
        QCOMPARE(goblin.Clot, 50);
        QCOMPARE(goblin.BonusPenalty, std::string("-5 1,10 3,"));
        QCOMPARE(Bar().cmdBeginEnd->text(), QStringLiteral("Begin"));
        QVERIFY(Bar().cmdBeginEnd->isEnabled());

        // -- Begin: a mass heal that keeps the effect lists, and the Orc surprised by 10 --
        QString surpriseEntry;
        // The two clicks make the heal leave the effect lists alone, as the checks after Begin
        // show. The surprise dialog follows from this one's OK, so its answer is planned inside
        // this answer, before OK is clicked.
        AnswerDialog(
            "frmMassHeal",
            [&](QDialog& heal) {
                Find<QCheckBox>(&heal, "chkMustParry")->click();
                Find<QCheckBox>(&heal, "chkBonusPenalty")->click();
                AnswerDialog(
                    "frmSurprise",
                    [&](QDialog& surprise) {
                        auto* list = Find<QListWidget>(&surprise, "lisCombatants");
                        ClickItem(*list, "   Orc");
                        ChooseByKeyboard(*Find<QComboBox>(&surprise, "cmbSurprise"), "10");
                        // Read again after the choice: a surprised combatant is marked in the
                        // list, where three blanks stood before its name.
                        surpriseEntry = list->item(1)->text();
                        Find<QPushButton>(&surprise, "cmdOK")->click();
                    },
                    problems_);
                Find<QPushButton>(&heal, "cmdOK")->click();
            },
            problems_);
        // One initiative roll for each combatant, in the order of the list: 3 for Brenna, 5 for
        // the Orc, 2 for the goblin.
        dice_.Add({InitiativeFor(3), InitiativeFor(5), InitiativeFor(2)});
        QTest::mouseClick(Bar().cmdBeginEnd, Qt::LeftButton);
        CheckStep("begin");
        if (QTest::currentTestFailed()) return;
        QCOMPARE(surpriseEntry, QStringLiteral("\u00BB Orc"));
        QCOMPARE(brenna.CurHp, 50);  // healed
        QCOMPARE(orc.MustParry, std::string("-20 1,"));
        QCOMPARE(goblin.BonusPenalty, std::string("-5 1,10 3,"));
        // NextAction: surprise + Delay + initiative.
        QCOMPARE(brenna.NextAction, 20 + 3);
        // The Orc comes to 45, Brenna to 23 and the goblin to 27, which sets the order of the
        // first actions: Brenna, goblin, Orc.
        QCOMPARE(orc.NextAction, 10 + 30 + 5);
        QCOMPARE(goblin.NextAction, 25 + 2);
        CheckBar("0", "Combat Initiation Action", "", nullptr);
        QCOMPARE(Bar().cmdBeginEnd->text(), QStringLiteral("End"));
        QCOMPARE(W().focusWidget(), Bar().cmdTake);
        QCOMPARE(B().State.LogText.Text(), std::string(test::LogBold("Battle begun!") + "\\par "));

        // -- Take: the first combatant acts, and the clock asks once where to autosave --
        QString autosaveTitle;
        // No dice are queued for this step: taking the initiation action rolls nothing, and
        // CheckStep would not notice a missing roll, only a leftover one.
        AnswerFileDialog(Path("autosave.txt"), problems_, &autosaveTitle);
        QTest::keyClick(&W(), Qt::Key_F2);
        CheckStep("first take");
        if (QTest::currentTestFailed()) return;
        QCOMPARE(autosaveTitle, QStringLiteral("Select Auto-Save Location"));
        QFile autosaved(Path("autosave.txt"));
        QVERIFY(autosaved.open(QIODevice::ReadOnly));
        QVERIFY(autosaved.readLine().startsWith("\"KorvaTools - VESK - v1.0\""));
        CheckBar("23", "Brenna", "", "0");
        QCOMPARE(E().txtName->text(), QStringLiteral("Brenna"));  // fetched

        // -- an event for later, scheduled while Brenna is about to act --
        AnswerDialog(
            "frmEvents",
            [&](QDialog& events) {
                // A new event starts at the current phase, 23. The 48 is typed without clearing
                // the box, so the list reads 48 only if the 23 was selected and got replaced.
                Find<QPushButton>(&events, "cmdNew")->click();
                auto* phase = Find<QLineEdit>(&events, "txtPhase");
                QCOMPARE(phase->text(), QStringLiteral("23"));
                QTest::keyClicks(phase, "48");
                TypeInto(*Find<QLineEdit>(&events, "txtDescription"), "Reinforcements arrive");
                QCOMPARE(Items(*Find<QListWidget>(&events, "lisEvents")),
                         QStringList({"48: Reinforcements arrive"}));
                Find<QPushButton>(&events, "cmdClose")->click();
            },
            problems_);
        M().mnuEvents->trigger();
        CheckStep("events");
        if (QTest::currentTestFailed()) return;
        QCOMPARE(B().EventCount, 1);
        QCOMPARE(B().event(1).Phase, 48);
        QCOMPARE(B().event(1).Description, std::string("Reinforcements arrive"));
        CheckBar("23", "Brenna", "", "0");  // the clock's choice stands

        // -- Brenna attacks the goblin and deals the damage from the attack dialog --
        QString attackTotal;
        // The damage dialog opens from within the attack dialog, so its answer is nested. The
        // total is read before that, once the defender and the offensive bonus are set.
        AnswerDialog(
            "frmAttack",
            [&](QDialog& attack) {
                QCOMPARE(Find<QLineEdit>(&attack, "txtARoll")->text(), QStringLiteral("72"));
                QVERIFY(ChooseByKeyboard(*Find<QComboBox>(&attack, "cmbDefender"), kGoblin));
                TypeInto(*Find<QLineEdit>(&attack, "txtAOB"), "65");
                TypeInto(*Find<QLineEdit>(&attack, "txtWS"), "5");
                attackTotal = Find<QLabel>(&attack, "lblTotalRoll")->text();
                AnswerDialog(
                    "frmDamage",
                    [&](QDialog& damage) {
                        // The defender chosen for the attack must already be selected for the
                        // damage.
                        QCOMPARE(Find<QComboBox>(&damage, "cmbCombatants")->currentText(), kGoblin);
                        TypeInto(*Find<QLineEdit>(&damage, "txtHits"), "12");
                        TypeInto(*Find<QLineEdit>(&damage, "txtBleed"), "2");
                        Find<QPushButton>(&damage, "cmdOK")->click();
                    },
                    problems_);
                Find<QPushButton>(&attack, "cmdDamage")->click();
                // Back from the damage dialog every value is kept.
                QCOMPARE(Find<QLineEdit>(&attack, "txtAOB")->text(), QStringLiteral("65"));
                Find<QPushButton>(&attack, "cmdOK")->click();
            },
            problems_);
        // The 72 is the attack roll the dialog opens with; the second roll is Brenna's initiative
        // for her next action.
        dice_.Add({72, InitiativeFor(4)});
        QTest::mouseClick(Bar().cmdAttack, Qt::LeftButton);
        CheckStep("attack");
        if (QTest::currentTestFailed()) return;
        QCOMPARE(attackTotal, QStringLiteral("117"));  // 72 + OB 65 - DB 20
        // 40 - 12 = 28, which is the 70% of 40 that the status below counts with.
        QCOMPARE(goblin.CurHp, 28);
        QCOMPARE(goblin.Bleed, 2);
        QCOMPARE(brenna.LastOB, 65);
        QCOMPARE(brenna.LastDefender, 3);
        QCOMPARE(brenna.WS, 5);
        // Phase 23, weapon speed 5 from the dialog, Delay 20 and initiative 4 put her next action
        // at 52, behind the upkeep at 50.
        QCOMPARE(brenna.NextAction, 23 + 5 + 20 + 4);
        // Hits at 70% give -10, the first bonus/penalty entry -5.
        CheckBar("27", kGoblin, "action is at -15", "0");

        // -- the goblin saves its action --
        dice_.Add(InitiativeFor(1));
        QTest::mouseClick(Bar().cmdSaveAction, Qt::LeftButton);
        CheckStep("save");
        if (QTest::currentTestFailed()) return;
        QCOMPARE(goblin.Saves, 1);
        // Saving costs the goblin its turn: 27 + 25 + 1 = 53, so the Orc at 45 is next.
        QCOMPARE(goblin.NextAction, 27 + 25 + 1);
        CheckBar("45", "Orc", "must parry at -20", "0");
        // While the Orc must parry, it can neither attack nor save its action.
        QVERIFY(!Bar().cmdAttack->isEnabled());
        QVERIFY(!Bar().cmdSaveAction->isEnabled());

        // -- and uses it to interrupt the Orc, then acts with a typed action --
        AnswerDialog(
            "frmInterrupt",
            [&](QDialog& interrupt) {
                // The goblin is the one combatant with a saved action, so it stands alone in the
                // list. The phase offered is that of the action being interrupted.
                QCOMPARE(Items(*Find<QListWidget>(&interrupt, "lisCombatants")), QStringList({kGoblin}));
                QCOMPARE(Find<QLineEdit>(&interrupt, "txtWhen")->text(), QStringLiteral("45"));
                Find<QPushButton>(&interrupt, "cmdOK")->click();
            },
            problems_);
        M().mnuInterrupt->trigger();
        CheckStep("interrupt");
        if (QTest::currentTestFailed()) return;
        QCOMPARE(goblin.Saves, 0);
        // Moved from 53 to 45, the same phase as the Orc, and yet it acts before the Orc. The save
        // is spent and no die is rolled.
        QCOMPARE(goblin.NextAction, 45);
        CheckBar("45", kGoblin, "action is at -15", "0");
        // -- the timeline foresees the coming upkeep: Grûk bleeds and clots --
        auto* timeline = Find<QTreeView>(&W(), "lisTimeline");
        const QAbstractItemModel& lines = *timeline->model();
        // Looks for the row whose second column reads "Upkeep". The check after the loop matters,
        // because without a match the index would be one past the last row.
        int upkeep = 0;
        while (upkeep < lines.rowCount() && lines.index(upkeep, 1).data().toString() != "Upkeep") ++upkeep;
        QVERIFY(upkeep < lines.rowCount());
        QTest::mouseClick(timeline->viewport(), Qt::LeftButton, {},
                          timeline->visualRect(lines.index(upkeep, 1)).center());
        QStringList foreseen;
        // Rows under the upkeep with an empty second column belong to it; the next row with a text
        // there ends them.
        for (int row = upkeep + 1; row < lines.rowCount() && lines.index(row, 1).data().toString().isEmpty();
             ++row)
            foreseen << lines.index(row, 0).data().toString().trimmed();
        // 28 Hp less 2 is 26, and a clotting of 50% stops 1 of the 2. The upkeep played later must
        // give the same figures.
        QCOMPARE(foreseen, QStringList({kGoblin + ": bleeds 2 (Hp 26), clots 1 (bleeding 1)"}));

        // For the guide: VESK_SCREENSHOT=/path/main-window.png keeps a picture of the window.
        if (qEnvironmentVariableIsSet("VESK_SCREENSHOT"))
            W().grab().save(qEnvironmentVariable("VESK_SCREENSHOT"));

        TypeInto(*Bar().txtWS, "4");
        QString prompt;
        // Answers the question for the action's text, which goes into the log after the goblin's
        // name.
        AnswerInputBox("throws a dagger", problems_, &prompt);
        dice_.Add(InitiativeFor(2));
        QTest::mouseClick(Bar().cmdTake, Qt::LeftButton);
        CheckStep("goblin takes");
        if (QTest::currentTestFailed()) return;
        QCOMPARE(prompt, QStringLiteral("Action taken (e.g., 'opened the door'):"));
        QCOMPARE(goblin.WS, 4);
        // 45 + weapon speed 4 + Delay 25 + initiative 2 = 76.
        QCOMPARE(goblin.NextAction, 45 + 4 + 25 + 2);
        // The +10 entry still has its 3 rounds: the action used up a round of the first entry
        // alone.
        QCOMPARE(goblin.BonusPenalty, std::string("10 3,"));  // the first entry ran out
        CheckBar("45", "Orc", "must parry at -20", "0");

        // -- the Orc moves 60 feet at the default pace --
        QString preparedMn;
        AnswerDialog(
            "frmMove",
            [&](QDialog& move) {
                QCOMPARE(Find<QLineEdit>(&move, "txtMV")->text(), QStringLiteral("70"));
                preparedMn = Find<QLineEdit>(&move, "txtMN")->text();
                QCOMPARE(Find<QComboBox>(&move, "cmbPace")->currentText(), QStringLiteral("2"));
                TypeInto(*Find<QLineEdit>(&move, "txtDistance"), "60");
                Find<QPushButton>(&move, "cmdOK")->click();
            },
            problems_);
        // 50 - 15 + 110 - 60 = 85: 70% of 2 x 70 is 98 feet, of which 60 is a share of 61.
        dice_.Add({50, InitiativeFor(6)});
        QTest::keyClick(&W(), Qt::Key_F5);
        CheckStep("move");
        if (QTest::currentTestFailed()) return;
        QCOMPARE(preparedMn, QStringLiteral("-15"));  // MN 5 and the must parry at -20
        QCOMPARE(orc.NextAction, 45 + 30 + 6);
        QCOMPARE(orc.MustParry, std::string());
        // Brenna at 52 and the upkeep at 50 wait for the event at 48.
        CheckBar("48", "Reinforcements arrive", "", "0");
        // An event has no weapon speed, so the box is locked while one is the current action.
        QVERIFY(!Bar().txtWS->isEnabled());

        // -- damage from the main window, with the event as the current action --
        ClickItem(*E().lisCombatants, "Orc");
        AnswerDialog(
            "frmDamage",
            [&](QDialog& damage) {
                // The dialog starts with the combatant selected in the editor, since the current
                // action is an event and names nobody.
                QCOMPARE(Find<QComboBox>(&damage, "cmbCombatants")->currentText(), QStringLiteral("Orc"));
                TypeInto(*Find<QLineEdit>(&damage, "txtHits"), "5");
                TypeInto(*Find<QLineEdit>(&damage, "txtStuns"), "1");
                Find<QPushButton>(&damage, "cmdOK")->click();
            },
            problems_);
        QTest::mouseClick(E().cmdDamage, Qt::LeftButton);
        CheckStep("damage");
        if (QTest::currentTestFailed()) return;
        QCOMPARE(orc.CurHp, 40);
        QCOMPARE(orc.Stuns, 1);
        // The editor must show the new hits at once, or the old 45 would still stand in the box
        // after the damage.
        QCOMPARE(E().txtCurHp->text(), QStringLiteral("40"));
        QCOMPARE(E().txtName->text(), QStringLiteral("Orc"));

        // -- the event is taken; the round ends with the upkeep, and the goblin bleeds --
        dice_.Add(50);  // the clotting roll
        // Taking the event removes it and moves the clock on to the upkeep, whose bleeding and
        // clotting are applied on arrival. That is why the roll belongs to this step and the next
        // Take needs none.
        QTest::mouseClick(Bar().cmdTake, Qt::LeftButton);
        CheckStep("event and upkeep");
        if (QTest::currentTestFailed()) return;
        QCOMPARE(B().EventCount, 0);
        CheckBar("50", "Upkeep Phase", "", "0");
        QVERIFY(Bar().lblUpkeep->isVisible());
        QCOMPARE(goblin.CurHp, 26);
        QCOMPARE(goblin.Bleed, 1);  // 50% of 2 clotted

        QTest::mouseClick(Bar().cmdTake, Qt::LeftButton);
        CheckStep("after the upkeep");
        if (QTest::currentTestFailed()) return;
        // The weapon speed of 5 from Brenna's attack is kept and offered again for her next
        // action.
        CheckBar("52", "Brenna", "", "5");
        QVERIFY(!Bar().lblUpkeep->isVisible());

        // The whole log in the order played. Attack and damage share one entry, while the damage
        // dealt from the main window has its own. Scheduling the event, autosaving and choosing
        // the pace leave no trace, and the bleeding line follows the upkeep entry without a phase.
        const std::string log =
            test::LogBold("Battle begun!") + "\\par " +
            Entry(23, "Brenna attacked " + kGoblinInLog +
                          ", total roll 117 against AT1, defender damaged (12 Hp, 2 bleeding).") +
            Entry(27, kGoblinInLog + " saved an action.") +
            Entry(45, "Orc was interrupted by " + kGoblinInLog + " acting on phase 45.") +
            Entry(45, kGoblinInLog + " throws a dagger.") + Entry(45, "Orc moved 60'.") +
            Entry(48, "Orc damaged (5 Hp, 1 stun)") + Entry(48, "Reinforcements arrive.") +
            Entry(50, "Upkeep phase.") + "  " + kGoblinInLog + " bled 2 Hp, clotted 1 Hp/rnd.\\par ";
        QCOMPARE(B().State.LogText.Text(), log);

        // -- Save As --
        QString saveTitle;
        AnswerFileDialog(Path("battle.txt"), problems_, &saveTitle);
        M().mnuSaveAs->trigger();
        CheckStep("save as");
        if (QTest::currentTestFailed()) return;
        QCOMPARE(saveTitle, QStringLiteral("Save combat as"));
        QCOMPARE(W().windowTitle(), QStringLiteral("VESK - battle.txt"));
        QFile saved(Path("battle.txt"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readLine().startsWith("\"KorvaTools - VESK - v1.0\""));
        saved.close();
        // Copies, not references: they must survive the emptied battle to be compared with the
        // records read back from the file.
        const std::array<Combatant, 3> before{brenna, orc, goblin};

        // -- the log, printed to a PDF file, and the damage report --
        QString caption;
        bool phaseBold = false;
        double shownPoints = 0;
        // The values found in the viewer are kept in locals and compared after it has closed.
        // Layout(1) is the second paragraph, as "Battle begun!" comes first.
        const QString shownLog = ShowViewer(*M().mnuLog, &caption, [&](QDialog& viewer) {
            // The phase number of the first entry is bold, its text 8.5 points.
            const QTextLayout& entry = Find<RichTextView>(&viewer, "rtbDamageReport")->Layout(1);
            phaseBold = entry.formats().front().format.font().bold();
            shownPoints = entry.formats().back().format.font().pointSizeF();
            AnswerPrintDialogWithPdf(Path("log.pdf"), problems_);
            Find<QPushButton>(&viewer, "cmdPrint")->click();
        });
        CheckStep("log");
        if (QTest::currentTestFailed()) return;
        QCOMPARE(caption, QStringLiteral("Combat Log"));
        // The same log as plain text: the name has its real letter instead of the RTF escape, and
        // each paragraph ends in a line break.
        const QString shownLines =
            "Battle begun!\n"
            "23: Brenna attacked " +
            kGoblin +
            ", total roll 117 against AT1, defender damaged (12 Hp, 2 bleeding).\n"
            "27: " +
            kGoblin +
            " saved an action.\n"
            "45: Orc was interrupted by " +
            kGoblin +
            " acting on phase 45.\n"
            "45: " +
            kGoblin +
            " throws a dagger.\n"
            "45: Orc moved 60'.\n"
            "48: Orc damaged (5 Hp, 1 stun)\n"
            "48: Reinforcements arrive.\n"
            "50: Upkeep phase.\n"
            "  " +
            kGoblin + " bled 2 Hp, clotted 1 Hp/rnd.\n";
        QCOMPARE(shownLog, shownLines);
        QVERIFY(phaseBold);
        QCOMPARE(shownPoints, 8.5);
        QFile pdf(Path("log.pdf"));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray pdfBytes = pdf.readAll();
        QVERIFY(pdfBytes.startsWith("%PDF"));
        // The line break after "/Page" keeps the page tree's "/Type /Pages" from matching, so a
        // real page must be in the file.
        QVERIFY(pdfBytes.contains("/Type /Page\n"));
        // Keeps a copy of the PDF where the variable says. QFile::copy does not overwrite, so an
        // existing file there stays as it is.
        if (qEnvironmentVariableIsSet("VESK_KEEP_PDF"))
            QFile::copy(pdf.fileName(), qEnvironmentVariable("VESK_KEEP_PDF"));

        const QString report = ShowViewer(*M().mnuDamageReport, &caption);
        CheckStep("damage report");
        if (QTest::currentTestFailed()) return;
        QCOMPARE(caption, QStringLiteral("Damage Report"));
        const QStringList reported = report.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(reported.size(), 2);  // Brenna is unhurt
        // 40 of 45 is 88.9%, shown as 88: the report cuts the fraction off instead of rounding.
        QCOMPARE(reported[0], QStringLiteral("Orc: Hp 40 out of 45 [88%], Stunned 1 rnd"));
        // Only the start of the goblin's line is compared; how the report words the entries after
        // "Tmp Bonus/Pnlty" is left open.
        QVERIFY2(reported[1].startsWith(kGoblin + ": Hp 26 out of 40 [65%], Bleeding 1/rnd, Tmp Bonus/Pnlty"),
                 qPrintable(reported[1]));
        QCOMPARE(B().State.LogText.Text(), log);  // only looked at

        // -- "&New" empties everything --
        QString question;
        // New asks before it throws the battle away. The answer names the button with its mnemonic
        // sign.
        AnswerMessage("&Yes", problems_, &question);
        M().mnuNew->trigger();
        CheckStep("new battle");
        if (QTest::currentTestFailed()) return;
        QCOMPARE(question, QStringLiteral("Really zap all current data?"));
        QCOMPARE(B().CombatantCount, 0);
        QCOMPARE(E().lisCombatants->count(), 0);
        QCOMPARE(Bar().lblPhase->text(), QStringLiteral("none"));
        QCOMPARE(Bar().cmdBeginEnd->text(), QStringLiteral("Begin"));
        QVERIFY(!M().mnuLog->isEnabled());
        QCOMPARE(W().windowTitle(), QStringLiteral("VESK"));

        // -- Open: the battle goes on where it stood --
        QString openTitle;
        AnswerFileDialog(Path("battle.txt"), problems_, &openTitle);
        M().mnuOpen->trigger();
        CheckStep("open");
        if (QTest::currentTestFailed()) return;
        QCOMPARE(openTitle, QStringLiteral("Load combat"));
        QCOMPARE(W().windowTitle(), QStringLiteral("VESK - battle.txt"));
        QCOMPARE(B().CombatantCount, 3);
        QCOMPARE(B().EventCount, 0);
        // Combatants count from 1 and the array from 0, so row 1 is compared with before[0].
        // Comparing whole records also covers the fields no box was typed for.
        for (int row = 1; row <= 3; ++row)
            QVERIFY2(B().combatant(row) == before[std::size_t(row - 1)], "record");
        QCOMPARE(Items(*E().lisCombatants), QStringList({"Brenna", "Orc", kGoblin}));
        // The file also keeps the clock: phase, current action and weapon speed are those the bar
        // showed at the time of saving.
        CheckBar("52", "Brenna", "", "5");
        QCOMPARE(Bar().cmdBeginEnd->text(), QStringLiteral("End"));
        QCOMPARE(E().txtName->text(), QStringLiteral("Brenna"));
        QCOMPARE(E().txtNotes->toPlainText(), QStringLiteral("Leads the patrol\nowes the smith"));

        // Without the prompt, Brenna's next action goes in as it is.
        M().mnuPrompt->trigger();
        QVERIFY(!M().mnuPrompt->isChecked());
        dice_.Add(InitiativeFor(7));
        QTest::mouseClick(Bar().cmdTake, Qt::LeftButton);
        CheckStep("take after open");
        if (QTest::currentTestFailed()) return;
        // 52 + 5 + 20 + 7 = 84, so the goblin at 76 and the Orc at 81 both come before her.
        QCOMPARE(B().combatant(1).NextAction, 52 + 5 + 20 + 7);
        // The log is no part of a battle file: after "&New" and Open it holds only what came since.
        QCOMPARE(B().State.LogText.Text(), Entry(52, "Brenna took an action."));
        // The goblin's +10 entry is now the first and offsets the -10 for its hits. The weapon
        // speed of 4 is the one typed for its dagger and came back from the file.
        CheckBar("76", kGoblin, "action is at 0", "4");
        QVERIFY(M().mnuLog->isEnabled());
        // Checked again at the end, so that no step since the first check made the window beep.
        QCOMPARE(beeps_, 0);
    }
};

}  // namespace vesk

// Supplies main() with a QApplication and runs the private slots. The class is declared in a
// source file, so its moc output has to be included below.
QTEST_MAIN(vesk::BattleEndToEndTest)
#include "BattleEndToEndTest.moc"
