/*
 * Checks how number boxes in the main window and its dialogs turn typed or pasted text into stored
 * 16-bit numbers, and how many beeps refused keys cause. One table of inputs is crossed with lists
 * of boxes, so each test runs once per pair of box and input. A test sets up the battle, enters
 * the input, reads back the record, list entry, label or box text it should reach, and compares
 * that with the outcome for the box's kind of filter. Dialogs block the command that opens them,
 * so a polling timer plays them from inside their own event loop. The beep count has to be saved
 * straight after the input, because later clicks could change it.
 */
#include "actions/ListOps.h"
#include "actions/RefreshFetch.h"
#include "engine/Battle.h"
#include "engine/Numbers.h"
#include "engine/Text.h"
#include "support/ScriptedDice.h"
#include "ui/BattleBar.h"
#include "ui/CombatantEditor.h"
#include "ui/DialogSupport.h"
#include "ui/MainMenus.h"
#include "ui/MainWindow.h"
#include "ui/support/DialogAnswers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace vesk::test {

namespace {

// How a box filters typed keys: not at all, counts only, or signed numbers.
enum class Kind { Free, Digits, Signed };
enum class Way { Typed, Pasted };

// The number the box should come to stand for, and the number of keys refused with a beep on the
// way. Pasted rows expect no beeps, since a paste does not go through the key filter.
struct Outcome {
    int stored;
    int beeps;
};

// Every box is first given "9" by typing, so that a key the filter refuses visibly changes nothing.
struct Input {
    // Used with the box's name as the row name, as in "txtMV typed lone minus".
    const char* label;
    Way way;
    const char* text;
    // One outcome per Kind, picked by Expected. For the typed text "4x2y" a free box keeps it all
    // and stands for 4, while the other two refuse x and y, hold "42" and beep twice.
    Outcome free;
    Outcome digits;
    Outcome signedBox;
};

// Numbers are read from the front of the text and clamped to -32768..32767, so "-1e6x" gives
// -32768 and text with no leading number gives 0. A lone "-" typed into a digits box is refused,
// which leaves the earlier 9 in place with one beep. The order matters to interruptPhase, whose
// own table of results is matched by position.
const Input kInputs[] = {
    {"typed past the top", Way::Typed, "99999", {32767, 0}, {32767, 0}, {32767, 0}},
    {"typed past the bottom", Way::Typed, "-99999", {-32768, 0}, {32767, 1}, {-32768, 0}},
    {"typed lone minus", Way::Typed, "-", {0, 0}, {9, 1}, {0, 0}},
    {"typed lone plus", Way::Typed, "+", {0, 0}, {9, 1}, {0, 0}},
    {"typed letters", Way::Typed, "4x2y", {4, 0}, {42, 2}, {42, 2}},
    {"typed sign inside", Way::Typed, "12-3", {12, 0}, {123, 1}, {123, 1}},
    {"pasted letters after", Way::Pasted, "12 hits", {12, 0}, {12, 0}, {12, 0}},
    {"pasted letters first", Way::Pasted, "hits 12", {0, 0}, {0, 0}, {0, 0}},
    {"pasted half", Way::Pasted, "-2.5", {-2, 0}, {-2, 0}, {-2, 0}},
    {"pasted exponent", Way::Pasted, "-1e6x", {-32768, 0}, {-32768, 0}, {-32768, 0}},
    {"pasted past the top", Way::Pasted, " 40000.7 ft", {32767, 0}, {32767, 0}, {32767, 0}},
    {"pasted lone sign", Way::Pasted, "+", {0, 0}, {0, 0}, {0, 0}},
};

// The Signed case leaves the switch for the final return, so each path returns a value while the
// switch still names each Kind.
Outcome Expected(const Input& input, Kind kind) {
    switch (kind) {
        case Kind::Free:
            return input.free;
        case Kind::Digits:
            return input.digits;
        case Kind::Signed:
            break;
    }
    return input.signedBox;
}

// The name is both the object name used to find the widget and the key by which the tests choose
// the record field.
struct BoxOf {
    const char* name;
    Kind kind;
};

// Reads one word of an effect list as a number. Words count from 1: in the entries tested here
// word 1 is the amount and word 2 the number of rounds.
int Word(const std::string& list, int n) {
    return ReadInt16(NthWord(list, n));
}

}  // namespace

// Qt Test runs initTestCase once, then init, the test and cleanup for each data row. A slot is
// paired with its rows by name alone, so renaming a test means renaming its _data slot as well.
class NumberBoxesTest : public QObject {
    Q_OBJECT

private:
    // Declared before window_, which is built from it, so that it is destroyed after the window.
    ScriptedDice dice_;
    std::unique_ptr<MainWindow> window_;
    // Raised by the handler set in initTestCase and zeroed by Enter just before the real input.
    // Tests that click anything afterwards save the count and put it back before CheckOutcome.
    int beeps_ = 0;
    // Texts of the message boxes that Drive closed during the current row, so a test can demand
    // none or exactly one.
    QStringList messages_;

    MainWindow& W() { return *window_; }
    Battle& B() { return window_->battle(); }
    // Rows count from 1 here, while SelectCombatant takes an index from 0: the Orc is C(1) and
    // index 0, the Elf C(2) and index 1.
    Combatant& C(int row) { return window_->battle().combatant(row); }

    // Crosses the given boxes with all twelve inputs. The kind travels as an int and the input as
    // an index into kInputs, which spares registering either type with Qt's meta-type system for
    // QFETCH.
    static void AddRows(std::initializer_list<BoxOf> boxes) {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("input");
        for (const BoxOf& box : boxes)
            for (int i = 0; i < static_cast<int>(std::size(kInputs)); ++i)
                QTest::addRow("%s %s", box.name, kInputs[i].label)
                    << QString(box.name) << static_cast<int>(box.kind) << i;
    }

    // Gives the box "9", then the input: typed key by key through the filter, or pasted past it.
    void Enter(QLineEdit* box, const Input& input) {
        // A failed check here returns from Enter only, not from the test that called it. Lookups
        // that find nothing arrive as null and fail on this line.
        QVERIFY(box != nullptr);
        QVERIFY2(box->isEnabled(), qPrintable(box->objectName()));
        box->setFocus();
        // Selecting first makes the "9" replace whatever the box showed, so each input starts from
        // the same text.
        box->selectAll();
        QTest::keyClicks(box, "9");
        QCOMPARE(box->text(), QString("9"));
        // Only keys of the input itself may count, not anything that happened while the "9" was
        // set up.
        beeps_ = 0;
        // The first accepted key replaces the selected "9". If that key is refused, the 9
        // survives, which is what the {9, 1} outcomes rely on.
        box->selectAll();
        if (input.way == Way::Typed) {
            QTest::keyClicks(box, input.text);
        } else {
            QGuiApplication::clipboard()->setText(input.text);
            box->paste();
            // The box has to hold the pasted text unchanged, " 40000.7 ft" with its blank and
            // letters included. This proves that the number is cut out when the text is read, not
            // when it is pasted.
            QCOMPARE(box->text(), QString(input.text));
        }
    }

    // Runs a command that opens dialogs: plays each named one once it shows, and closes every message
    // box on the way (their texts land in messages_). A dialog that stays open after its play, or
    // that has no play, is closed.
    void Drive(std::map<QString, std::function<void(QDialog*)>> plays, std::function<void()> command) {
        // Names of the dialogs already played. It keeps a play from running twice and shows at the
        // end which dialogs never came up.
        std::set<QString> played;
        int lingering = 0;
        // The command does not return while a modal dialog is open, but the dialog's event loop
        // still serves this timer, so the answers come from the timer's handler.
        QTimer timer;
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, [&]() {
            // Only the topmost modal window is handled on each tick, so a message box over a
            // dialog is closed before the dialog gets its next turn.
            QWidget* modal = QApplication::activeModalWidget();
            if (!ReadyToAnswer(modal)) return;
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                messages_ << box->text();
                // The escape button is preferred, as it stands for backing out. A box without one
                // gets its first button, so that it closes in either case.
                QAbstractButton* button =
                    box->escapeButton() != nullptr ? box->escapeButton() : box->buttons().first();
                button->click();
                return;
            }
            auto* shown = qobject_cast<QDialog*>(modal);
            if (shown == nullptr) return;
            const auto play = plays.find(shown->objectName());
            // insert reports true only for a name not yet in the set, so a dialog that shows again
            // later in the same run is not played again but counted as lingering.
            if (play != plays.end() && played.insert(shown->objectName()).second) {
                lingering = 0;
                // Whatever the play clicks directly runs inside this handler, and the timer does
                // not fire again until the handler returns.
                play->second(shown);
            } else if (++lingering > 5) {
                // Reached on the sixth such tick, roughly 60 ms at the 10 ms interval. That gives
                // a click set by ClickSoon time to work, and the reject keeps the command from
                // waiting forever.
                lingering = 0;
                shown->reject();
            }
        });
        timer.start();
        command();
        timer.stop();
        // Without this check a command that opened nothing would skip its play, and the test would
        // go on with values nobody had entered.
        for (const auto& entry : plays)
            QVERIFY2(played.count(entry.first) == 1,
                     qPrintable("the dialog " + entry.first + " never showed"));
    }
    void Drive(const QString& dialog, std::function<void(QDialog*)> play, std::function<void()> command) {
        Drive(std::map<QString, std::function<void(QDialog*)>>{{dialog, std::move(play)}},
              std::move(command));
    }

    // Clicks a button once the current handler has returned, so that what it opens is driven too.
    static void ClickSoon(QPushButton* button) {
        QVERIFY(button != nullptr);
        // A delay of 0 queues the click for the next turn of the event loop. The button is also
        // the context object, so the click is dropped if the button is destroyed first.
        QTimer::singleShot(0, button, [button]() { button->click(); });
    }

    template <typename T>
    static T* In(QWidget* parent, const QString& name) {
        // Searches the whole tree below the parent. A missing widget is named in a warning and
        // comes back as null, which Enter and ClickSoon turn into a test failure.
        T* found = parent->findChild<T*>(name);
        if (found == nullptr) qWarning("no widget %s", qPrintable(name));
        return found;
    }

    // Puts a battle at phase 0 with the Orc due at 0 and the Elf at 5, so that Refresh makes the
    // Orc the acting combatant. Tests that use the battle bar's attack, move, interrupt or take
    // buttons start here.
    void StartBattle() {
        B().State.Phase = 0;
        B().State.Last_Bleeding_Phase = 0;
        C(1).NextAction = 0;
        C(2).NextAction = 5;
        W().Run(Refresh);
        QCOMPARE(B().State.Acting_Combatant, std::int16_t{1});
    }

    void CheckOutcome(const QString& box, int kind, int input, int stored) {
        // Row data carries plain ints, so the kind is cast back here and the input is looked up by
        // its index.
        const Outcome expected = Expected(kInputs[input], static_cast<Kind>(kind));
        QVERIFY2(stored == expected.stored,
                 qPrintable(QString("%1 stored %2, expected %3").arg(box).arg(stored).arg(expected.stored)));
        QCOMPARE(beeps_, expected.beeps);
    }

private slots:
    void initTestCase() {
        // Sends Qt's standard paths to test locations, so the run does not touch the user's own
        // settings and data.
        QStandardPaths::setTestModeEnabled(true);
        SetBeepHandler([this]() { ++beeps_; });
    }
    void init() {
        dice_ = ScriptedDice{};
        // Equal values for all forty rolls leave chance out of the tests. surpriseText depends on
        // it, as both combatants must roll alike there.
        for (int i = 0; i < 40; ++i) dice_.Add(50);
        window_ = std::make_unique<MainWindow>(dice_);
        B().Prefs.PromptForLogActions = false;
        B().Prefs.AutoSave = false;
        B().Prefs.AutoFetch = false;
        for (const char* name : {"Orc", "Elf"}) {
            // The count is raised first and its new value is the row, which gives the Orc row 1
            // and the Elf row 2.
            const int row = ++B().CombatantCount;
            C(row).Name = name;
            // damageBoxes counts hits down from this 20, so the two have to change together.
            C(row).CurHp = C(row).OptHp = 20;
            C(row).AT = 1;
        }
        window_->Run(SelectCombatant, 0);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // Keyboard focus needs an active window, so no keys are sent before this holds.
        QVERIFY(Activate(*window_));
        beeps_ = 0;
        messages_.clear();
    }
    // Each row gets a new window and battle, so nothing stored by one input reaches the next. B()
    // and C() must not be used after this point.
    void cleanup() { window_.reset(); }

    void editorBoxes_data() {
        AddRows({{"txtNextAction", Kind::Free},
                 {"txtParry", Kind::Digits},
                 {"txtDelay", Kind::Digits},
                 {"txtMV", Kind::Digits},
                 {"txtMN", Kind::Signed},
                 {"txtDB", Kind::Signed},
                 {"txtCurHp", Kind::Signed},
                 {"txtOptHp", Kind::Digits},
                 {"txtBleed", Kind::Signed},
                 {"txtHeal", Kind::Digits},
                 {"txtClot", Kind::Digits},
                 {"txtCapLoss", Kind::Digits},
                 {"txtStuns", Kind::Digits},
                 {"txtStunNoParries", Kind::Digits},
                 {"txtLostInits", Kind::Digits},
                 {"txtPenalty", Kind::Signed}});
    }
    // Each keystroke or paste is written back to the record as the box's leading number.
    void editorBoxes() {
        QFETCH(QString, box);
        QFETCH(int, kind);
        QFETCH(int, input);
        // Every box listed in editorBoxes_data needs an entry here, because at() throws for an
        // unknown name.
        const std::map<QString, std::int16_t Combatant::*> fields = {
            {"txtNextAction", &Combatant::NextAction},
            {"txtParry", &Combatant::Parry},
            {"txtDelay", &Combatant::Delay},
            {"txtMV", &Combatant::MV},
            {"txtMN", &Combatant::MN},
            {"txtDB", &Combatant::DB},
            {"txtCurHp", &Combatant::CurHp},
            {"txtOptHp", &Combatant::OptHp},
            {"txtBleed", &Combatant::Bleed},
            {"txtHeal", &Combatant::Heal},
            {"txtClot", &Combatant::Clot},
            {"txtCapLoss", &Combatant::CapLoss},
            {"txtStuns", &Combatant::Stuns},
            {"txtStunNoParries", &Combatant::StunNoParries},
            {"txtLostInits", &Combatant::LostInits},
            {"txtPenalty", &Combatant::Penalty},
        };
        // A copy, not a reference, so that the later comparison can notice a change to the Elf.
        const Combatant other = C(2);
        Enter(In<QLineEdit>(&W(), box), kInputs[input]);
        CheckOutcome(box, kind, input, C(1).*fields.at(box));
        QVERIFY2(C(2) == other, "another combatant changed");
        // Showing the record again gives the stored number, whatever the box held.
        window_->Run(SelectCombatant, 1);
        // Going to the Elf and back makes the editor fill its boxes from the record again. After
        // "12 hits" the box should then read as 12.
        window_->Run(SelectCombatant, 0);
        const QString shown = In<QLineEdit>(&W(), box)->text();
        QCOMPARE(ReadInt16(shown.toStdString()), C(1).*fields.at(box));
    }

    void battleBarCost_data() { AddRows({{"txtWS", Kind::Signed}}); }
    // Take stores the typed cost as the actor's WS.
    void battleBarCost() {
        QFETCH(QString, box);
        QFETCH(int, kind);
        QFETCH(int, input);
        StartBattle();
        Enter(window_->battleBar().txtWS, kInputs[input]);
        // Taking the action might beep as well, so the count is fixed before the click.
        const int beeps = beeps_;
        window_->battleBar().cmdTake->click();
        beeps_ = beeps;
        CheckOutcome(box, kind, input, C(1).WS);
        QVERIFY(messages_.isEmpty());
    }

    void effectEntryBoxes_data() {
        AddRows({{"txtBonusPenalty", Kind::Signed}, {"txtNumRounds", Kind::Digits}});
    }
    // The entry goes into the list as the numbers the two boxes stand for.
    void effectEntryBoxes() {
        QFETCH(QString, box);
        QFETCH(int, kind);
        QFETCH(int, input);
        const bool amount = box == "txtBonusPenalty";
        int beeps = 0;
        Drive(
            "frmBonusPenalty",
            [&](QDialog* dialog) {
                // The partner box gets a known value first, so the entry is complete. Enter reads
                // only the way and the text, which is why the outcomes can stay empty.
                Enter(In<QLineEdit>(dialog, amount ? "txtNumRounds" : "txtBonusPenalty"),
                      Input{"", Way::Typed, amount ? "3" : "+5", {}, {}, {}});
                Enter(In<QLineEdit>(dialog, box), kInputs[input]);
                // Saved inside the play, after the last Enter, since each call of Enter starts the
                // count again.
                beeps = beeps_;
                ClickSoon(In<QPushButton>(dialog, "cmdOK"));
            },
            [&]() { window_->editor().cmdBPPlus->click(); });
        beeps_ = beeps;
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join("; ")));
        const std::string& list = C(1).BonusPenalty;
        // An entry is expected for every input, even one that stands for 0 such as a lone "+".
        QVERIFY2(!list.empty(), "no entry was added");
        // Checking the partner's word too shows that amount and rounds did not change places.
        QCOMPARE(Word(list, amount ? 2 : 1), amount ? 3 : 5);
        CheckOutcome(box, kind, input, Word(list, amount ? 1 : 2));
    }

    void eventPhase_data() { AddRows({{"txtPhase", Kind::Digits}}); }
    // The phase of the event being edited follows the box.
    void eventPhase() {
        QFETCH(QString, box);
        QFETCH(int, kind);
        QFETCH(int, input);
        int beeps = 0;
        Drive(
            "frmEvents",
            [&](QDialog* dialog) {
                // The new event has to exist before the boxes are filled, as they edit the event
                // in hand.
                In<QPushButton>(dialog, "cmdNew")->click();
                In<QLineEdit>(dialog, "txtDescription")->setText("Gate");
                Enter(In<QLineEdit>(dialog, box), kInputs[input]);
                beeps = beeps_;
                ClickSoon(In<QPushButton>(dialog, "cmdClose"));
            },
            [&]() { window_->menus().mnuEvents->trigger(); });
        beeps_ = beeps;
        QCOMPARE(B().EventCount, std::int16_t{1});
        // Events count from 1, like combatants. The phase is read after the dialog was closed with
        // its Close button.
        CheckOutcome(box, kind, input, B().event(1).Phase);
    }

    void moveBoxes_data() { AddRows({{"txtMV", Kind::Digits}, {"txtMN", Kind::Signed}}); }
    // "Save Changes" stores the mover's rate and maneuver modifier.
    void moveBoxes() {
        QFETCH(QString, box);
        QFETCH(int, kind);
        QFETCH(int, input);
        StartBattle();
        int beeps = 0;
        Drive(
            "frmMove",
            [&](QDialog* dialog) {
                Enter(In<QLineEdit>(dialog, box), kInputs[input]);
                beeps = beeps_;
                // Clicked directly, with Cancel to follow, so the number has to be in the record
                // even though the move itself is called off.
                In<QPushButton>(dialog, "cmdSaveChanges")->click();
                ClickSoon(In<QPushButton>(dialog, "cmdCancel"));
            },
            [&]() { window_->battleBar().cmdMove->click(); });
        beeps_ = beeps;
        CheckOutcome(box, kind, input, box == "txtMV" ? C(1).MV : C(1).MN);
    }

    void moveDistance_data() { AddRows({{"txtDistance", Kind::Digits}}); }
    // The distance is no record field: the box only has to take the input without harm.
    void moveDistance() {
        QFETCH(QString, box);
        QFETCH(int, kind);
        QFETCH(int, input);
        StartBattle();
        const Combatant before = C(1);
        int beeps = 0;
        QString text;
        Drive(
            "frmMove",
            [&](QDialog* dialog) {
                Enter(In<QLineEdit>(dialog, box), kInputs[input]);
                beeps = beeps_;
                // The text is read while the dialog still exists, because it is the only place
                // where the distance can be seen.
                text = In<QLineEdit>(dialog, box)->text();
                ClickSoon(In<QPushButton>(dialog, "cmdCancel"));
            },
            [&]() { window_->battleBar().cmdMove->click(); });
        beeps_ = beeps;
        CheckOutcome(box, kind, input, ReadInt16(text.toStdString()));
        // Compares the whole record with the copy made before the dialog, so a change to any
        // compared field of the mover fails the row.
        QVERIFY(C(1) == before);
    }

    void attackBoxes_data() {
        AddRows({{"txtAParry", Kind::Digits}, {"txtDParry", Kind::Digits}, {"txtWS", Kind::Signed}});
    }
    // Taking the attack stores both parries and the cost.
    void attackBoxes() {
        QFETCH(QString, box);
        QFETCH(int, kind);
        QFETCH(int, input);
        StartBattle();
        int beeps = 0;
        Drive(
            "frmAttack",
            [&](QDialog* dialog) {
                // Each parry box has a tick of its own, while the cost box has none.
                const QString check = box == "txtAParry"   ? "chkAParry"
                                      : box == "txtDParry" ? "chkDParry"
                                                           : "";
                // The defender first: choosing one loads the defender's ticks afresh.
                In<QComboBox>(dialog, "cmbDefender")->setCurrentIndex(1);
                // The tick comes before the typing because Enter fails on a disabled box.
                if (!check.isEmpty()) In<QCheckBox>(dialog, check)->setChecked(true);
                Enter(In<QLineEdit>(dialog, box), kInputs[input]);
                beeps = beeps_;
                ClickSoon(In<QPushButton>(dialog, "cmdOK"));
            },
            [&]() { window_->battleBar().cmdAttack->click(); });
        beeps_ = beeps;
        // The attacker's parry and the cost belong to the acting Orc, the defender's parry to the
        // chosen Elf.
        const int stored = box == "txtAParry" ? C(1).Parry : box == "txtDParry" ? C(2).Parry : C(1).WS;
        CheckOutcome(box, kind, input, stored);
    }

    void attackOB_data() { AddRows({{"txtAOB", Kind::Signed}}); }
    // The attacker's OB is remembered as it is typed.
    void attackOB() {
        QFETCH(QString, box);
        QFETCH(int, kind);
        QFETCH(int, input);
        StartBattle();
        int beeps = 0;
        Drive(
            "frmAttack",
            [&](QDialog* dialog) {
                In<QCheckBox>(dialog, "chkAOB")->setChecked(true);
                Enter(In<QLineEdit>(dialog, box), kInputs[input]);
                beeps = beeps_;
                // Leaving by Cancel shows that the number was stored during typing and does not
                // wait for OK.
                ClickSoon(In<QPushButton>(dialog, "cmdCancel"));
            },
            [&]() { window_->battleBar().cmdAttack->click(); });
        beeps_ = beeps;
        CheckOutcome(box, kind, input, C(1).LastOB);
    }

    void attackTotal_data() {
        AddRows({{"txtARoll", Kind::Signed},
                 {"txtAPenalty", Kind::Signed},
                 {"txtARangeMod", Kind::Signed},
                 {"txtAOther", Kind::Signed},
                 {"txtDDB", Kind::Signed},
                 {"cmbDCover", Kind::Signed},
                 {"txtDOther", Kind::Signed}});
    }
    // With every other term unticked and a roll of 0, the total is the box's number, within range.
    void attackTotal() {
        QFETCH(QString, box);
        QFETCH(int, kind);
        QFETCH(int, input);
        StartBattle();
        int beeps = 0;
        QString total;
        Drive(
            "frmAttack",
            [&](QDialog* dialog) {
                In<QComboBox>(dialog, "cmbDefender")->setCurrentIndex(1);
                // The tick's name comes from the box's by changing the first three letters:
                // "txtAPenalty" gives "chkAPenalty". The roll has no tick.
                const QString check = box == "txtARoll"    ? ""
                                      : box == "cmbDCover" ? "chkDCover"
                                                           : "chk" + box.mid(3);
                // Unticks every enabled box but the wanted one, so no other ticked term adds to
                // the total. Disabled ticks are left as they are.
                for (QCheckBox* tick : dialog->findChildren<QCheckBox*>())
                    if (tick->isEnabled()) tick->setChecked(tick->objectName() == check);
                // The roll counts without a tick, so it is typed as 0 unless it is the box under
                // test.
                if (box != "txtARoll") {
                    auto* roll = In<QLineEdit>(dialog, "txtARoll");
                    roll->setFocus();
                    roll->selectAll();
                    QTest::keyClicks(roll, "0");
                }
                // The cover is an editable combo box, so the keys go to the line edit inside it.
                QLineEdit* edit =
                    box == "cmbDCover" ? In<QComboBox>(dialog, box)->lineEdit() : In<QLineEdit>(dialog, box);
                Enter(edit, kInputs[input]);
                beeps = beeps_;
                total = In<QLabel>(dialog, "lblTotalRoll")->text();
                ClickSoon(In<QPushButton>(dialog, "cmdCancel"));
            },
            [&]() { window_->battleBar().cmdAttack->click(); });
        beeps_ = beeps;
        bool isNumber = false;
        const int value = total.toInt(&isNumber);
        // toInt gives 0 for text that is no number, which would pass as a match in the rows that
        // expect 0.
        QVERIFY2(isNumber, qPrintable("the total reads " + total));
        CheckOutcome(box, kind, input, value);
    }

    void interruptPhase_data() { AddRows({{"txtWhen", Kind::Digits}}); }
    // A phase that is not a plain count up to 32767 is refused with a reason; nothing changes then.
    void interruptPhase() {
        QFETCH(QString, box);
        QFETCH(int, kind);
        QFETCH(int, input);
        // What the interrupter's next action becomes for each input, or nothing when refused.
        const std::optional<int> accepted[] = {
            std::nullopt, std::nullopt, 9,           9, 42, 123, std::nullopt, std::nullopt, std::nullopt,
            std::nullopt, std::nullopt, std::nullopt};
        // Stops the build when an input is added without its result here. It cannot notice a
        // changed order.
        static_assert(std::size(accepted) == std::size(kInputs));
        // An interrupt costs one save: the count falls to 0 when the phase is accepted and stays 1
        // when it is refused.
        C(2).Saves = 1;
        StartBattle();
        const std::int16_t before = C(2).NextAction;
        int beeps = 0;
        QString text;
        Drive(
            "frmInterrupt",
            [&](QDialog* dialog) {
                Enter(In<QLineEdit>(dialog, box), kInputs[input]);
                beeps = beeps_;
                text = In<QLineEdit>(dialog, box)->text();
                // After a refusal the message box is closed by Drive, and if the dialog is then
                // still open its lingering count closes it too.
                ClickSoon(In<QPushButton>(dialog, "cmdOK"));
            },
            [&]() { window_->battleBar().cmdInterrupt->click(); });
        // Only the beeps are taken from the shared table. Its stored number does not apply, since
        // 99999 is refused here and not clamped to 32767.
        QCOMPARE(beeps, Expected(kInputs[input], static_cast<Kind>(kind)).beeps);
        if (accepted[input]) {
            QVERIFY2(messages_.isEmpty(), qPrintable(messages_.join("; ")));
            QCOMPARE(int{C(2).NextAction}, *accepted[input]);
            QCOMPARE(C(2).Saves, std::int16_t{0});
        } else {
            QVERIFY2(messages_.size() == 1, qPrintable(text + ": " + messages_.join("; ")));
            QCOMPARE(C(2).NextAction, before);
            QCOMPARE(C(2).Saves, std::int16_t{1});
        }
    }

    void surpriseText_data() { AddRows({{"cmbSurprise", Kind::Free}}); }
    // Only a pick from the list is a surprise: whatever is typed into the box is not stored.
    void surpriseText() {
        QFETCH(QString, box);
        QFETCH(int, kind);
        QFETCH(int, input);
        int beeps = 0;
        // Beginning the battle opens two dialogs. The plays are found by name, so their order does
        // not matter, but both have to show.
        Drive({{"frmMassHeal", [](QDialog* dialog) { ClickSoon(In<QPushButton>(dialog, "cmdOK")); }},
               {"frmSurprise",
                [&](QDialog* dialog) {
                    Enter(In<QComboBox>(dialog, box)->lineEdit(), kInputs[input]);
                    beeps = beeps_;
                    ClickSoon(In<QPushButton>(dialog, "cmdOK"));
                }}},
              [&]() { window_->battleBar().cmdBeginEnd->click(); });
        QCOMPARE(beeps, Expected(kInputs[input], static_cast<Kind>(kind)).beeps);
        // Phase 0 marks a battle that has begun. StartBattle is not used, because the button under
        // test has to do this itself.
        QVERIFY2(B().State.Phase == 0, "the battle did not begin");
        // Both roll the same initiative, so a stored surprise would show as a difference.
        QCOMPARE(C(1).NextAction, C(2).NextAction);
    }

    void damageBoxes_data() {
        AddRows({{"txtHits", Kind::Signed},
                 {"txtBonusHits", Kind::Signed},
                 {"txtBleed", Kind::Signed},
                 {"txtStuns", Kind::Signed},
                 {"txtStunNoParries", Kind::Signed},
                 {"txtLostInits", Kind::Signed},
                 {"txtMPRounds", Kind::Digits},
                 {"txtMPAmount", Kind::Signed},
                 {"txtBPRounds", Kind::Digits},
                 {"txtBPAmount", Kind::Signed},
                 {"txtPenalty", Kind::Signed},
                 {"txtAttackerRounds", Kind::Digits},
                 {"txtAttackerAmount", Kind::Signed}});
    }
    // Damage adds the boxes' numbers to the target (and the attacker's bonus to the actor), each sum
    // kept within the record's range. A box of a pair is entered with a plain partner.
    void damageBoxes() {
        QFETCH(QString, box);
        QFETCH(int, kind);
        QFETCH(int, input);
        // Names the box that must be filled along with the one under test, and the text it gets.
        // Boxes that have no entry are entered alone.
        struct Pairing {
            const char* box;
            const char* partner;
            const char* partnerText;
        };
        const Pairing pairings[] = {{"txtMPAmount", "txtMPRounds", "2"},
                                    {"txtBPRounds", "txtBPAmount", "5"},
                                    {"txtBPAmount", "txtBPRounds", "2"},
                                    {"txtAttackerRounds", "txtAttackerAmount", "5"},
                                    {"txtAttackerAmount", "txtAttackerRounds", "2"}};
        StartBattle();
        window_->Run(SelectCombatant, 1);  // the Elf is hurt; the Orc, acting, attacks
        int beeps = 0;
        Drive(
            "frmDamage",
            [&](QDialog* dialog) {
                // The partner goes first, so that the beeps counted at the end belong to the box
                // under test.
                for (const Pairing& pairing : pairings)
                    if (box == pairing.box)
                        Enter(In<QLineEdit>(dialog, pairing.partner),
                              Input{"", Way::Typed, pairing.partnerText, {}, {}, {}});
                Enter(In<QLineEdit>(dialog, box), kInputs[input]);
                beeps = beeps_;
                ClickSoon(In<QPushButton>(dialog, "cmdOK"));
            },
            [&]() { window_->editor().cmdDamage->click(); });
        beeps_ = beeps;
        const Combatant& c = C(2);
        // An empty list counts as 0, so an input that stands for 0 passes whether or not it leaves
        // an entry.
        const auto entry = [](const std::string& list, int word) {
            return list.empty() ? 0 : Word(list, word);
        };
        // The functions read the records only when called, and only the one for the current box
        // is. Both kinds of hits are missing here, so they have to be handled before at() is
        // reached.
        const std::map<QString, std::function<int()>> stored = {
            {"txtBleed", [&] { return c.Bleed; }},
            {"txtStuns", [&] { return c.Stuns; }},
            {"txtStunNoParries", [&] { return c.StunNoParries; }},
            {"txtLostInits", [&] { return c.LostInits; }},
            {"txtMPRounds", [&] { return entry(c.MustParry, 2); }},
            {"txtMPAmount", [&] { return entry(c.MustParry, 1); }},
            {"txtBPRounds", [&] { return entry(c.BonusPenalty, 2); }},
            {"txtBPAmount", [&] { return entry(c.BonusPenalty, 1); }},
            {"txtPenalty", [&] { return c.Penalty; }},
            {"txtAttackerRounds", [&] { return entry(C(1).BonusPenalty, 2); }},
            {"txtAttackerAmount", [&] { return entry(C(1).BonusPenalty, 1); }},
        };
        const Outcome expected = Expected(kInputs[input], static_cast<Kind>(kind));
        if (box == "txtHits" || box == "txtBonusHits") {
            // Hits count down from 20, so the sum is clamped on the hit points themselves.
            QCOMPARE(c.CurHp, ClampToInt16(20LL - expected.stored));
            QCOMPARE(beeps_, expected.beeps);
        } else {
            CheckOutcome(box, kind, input, stored.at(box)());
        }
        QVERIFY(messages_.size() <= 1);  // at most the notice that the target is out
    }
};

}  // namespace vesk::test

// Supplies main with an application object and runs the slots. As the Q_OBJECT class is defined in
// a source file, its generated moc code has to be included after it.
QTEST_MAIN(vesk::test::NumberBoxesTest)
#include "NumberBoxesTest.moc"
