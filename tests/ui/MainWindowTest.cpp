/*
 * Drives the main window through its real widgets, menus and keys, and checks that the battle's
 * data and what the window shows stay in agreement. Each test starts with a new window. It then
 * either works the controls and reads the battle, or changes the battle directly, calls Refresh or
 * runs a command, and reads the controls. Code that opens a modal box would block the test, so an
 * answer is armed just before the click or key that opens it. Two numberings run side by side:
 * combatant(row) and SelectedRow count from 1, while SelectCombatant, SelectedIndex and the list
 * widgets count from 0.
 */
#include "actions/ListOps.h"
#include "actions/Preferences.h"
#include "support/ScriptedDice.h"
#include "ui/BattleBar.h"
#include "ui/BonusPenaltyDialog.h"
#include "ui/CombatantEditor.h"
#include "ui/DialogSupport.h"
#include "ui/MainMenus.h"
#include "ui/MainWindow.h"
#include "ui/support/DialogAnswers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include <functional>
#include <memory>

namespace vesk {

// Counts the layouts asked of widgets that have one, anywhere in the program.
class LayoutCounter final : public QObject {
public:
    // A filter on the application object sees events on their way to the widgets of the program,
    // so no widget has to be registered by hand. Counting begins here and ends with the object's
    // life, so where a test creates the counter decides what it counts.
    LayoutCounter() { qApp->installEventFilter(this); }
    ~LayoutCounter() override { qApp->removeEventFilter(this); }
    LayoutCounter(const LayoutCounter&) = delete;
    LayoutCounter& operator=(const LayoutCounter&) = delete;

    // Public and not atomic: the events arrive in the GUI thread, the same one in which the test
    // reads the number.
    int count = 0;

protected:
    // Passes on the base class's answer, which is false, so the event still reaches its widget and
    // the layout work goes on as usual: the counter watches without changing what it measures. The
    // cast gives null for objects that are not widgets, hence the null test before layout() is
    // asked for.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::LayoutRequest && widget != nullptr && widget->layout() != nullptr)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

// Qt Test runs the private slots as tests, apart from the reserved names: initTestCase runs once
// before them, and init and cleanup run around each one. The helpers stand in the plain private
// section because a slot there would be taken for a test of its own.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // Made in init and dropped in cleanup, so tests share no window state. A reference got from
    // the accessors below is good only while this window lives; a test that replaces or resets the
    // window has to ask for it again.
    std::unique_ptr<MainWindow> window_;
    // Raised by the beep handler that initTestCase installs, and set back to 0 by init once the
    // window is up, so a test can compare it with absolute numbers such as 1, 2 and 3.
    int beeps_ = 0;

    // These accessors look window_ up on each call instead of keeping references, which is what
    // lets ThreeInTurn and the delete-and-undo test swap the window in the middle of a test.
    MainWindow& W() { return *window_; }
    Battle& B() { return window_->battle(); }
    CombatantEditor& E() { return window_->editor(); }
    BattleBar& Bar() { return window_->battleBar(); }
    MainMenus& M() { return window_->menus(); }
    // Searches the window's whole tree of children by object name and type. A name that is there
    // but belongs to another type also gives null, with a warning that says which name was asked
    // for; the loops over names check for null before they use the result.
    template <typename T>
    T* Find(const char* name) {
        T* found = window_->findChild<T*>(name);
        if (found == nullptr) qWarning("no widget %s", name);
        return found;
    }
    // Reads the texts from the list widget and not from the battle, so that a comparison proves
    // what is on the screen.
    QStringList ListNames() {
        QStringList names;
        for (int i = 0; i < E().lisCombatants->count(); ++i) names << E().lisCombatants->item(i)->text();
        return names;
    }
    // The drop-down has a leading "(none)" entry, so for the same battle this is one longer than
    // ListNames: two combatants give three entries.
    QStringList ParryNames() {
        QStringList names;
        for (int i = 0; i < E().cmbParryAt->count(); ++i) names << E().cmbParryAt->itemText(i);
        return names;
    }
    // Calls the command function directly with the window's context, not through a button. A
    // failed QVERIFY returns from this helper alone: the test is then marked as failed, but its
    // slot carries on after the call.
    void AddCombatants(int count) {
        for (int i = 0; i < count; ++i) QVERIFY(NewCombatant(W().context()));
    }
    // A window of three combatants due at phases 1, 2 and 3, each shaped by `shape`, with scripted
    // initiatives, so that no open-ended roll can change who comes next; the first then acts and
    // is in the editor.
    void ThreeInTurn(test::ScriptedDice& dice, const std::function<void(Combatant&, int)>& shape) {
        // Queued before the window exists, so that a roll made at any point of the set-up finds a
        // value. Twenty equal values mean the order of the rolls does not matter.
        for (int i = 0; i < 20; ++i) dice.Add(50);
        // Replaces the window that init made. The window goes on using the caller's dice, so a
        // test that declares them locally must reset window_ before it returns; cleanup would come
        // too late, as the dice are gone by then.
        window_ = std::make_unique<MainWindow>(dice);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        AddCombatants(3);
        for (int row = 1; row <= 3; ++row) {
            Combatant& c = B().combatant(row);
            // Row 1 is due at phase 1, row 2 at phase 2 and row 3 at phase 3, so the order of
            // acting is the order of the list.
            c.NextAction = static_cast<std::int16_t>(row);
            c.Delay = 10;
            c.CurHp = c.OptHp = 20;
            // Runs after the defaults are set, so it may override them: one test gives row 3 a
            // Delay of 30 in place of the 10 above.
            shape(c, row);
        }
        // Both preferences are on in a new window, as startsWithTheDesignedStates checks, so they
        // have to be switched off here for each window built.
        B().Prefs.PromptForLogActions = false;
        B().Prefs.AutoSave = false;
        // Phase 0 is a battle under way with nobody up yet, where -1 would be no battle at all.
        // The click on Refresh then runs the clock on to the earliest NextAction, here 1, and the
        // first combatant acts.
        B().State.Phase = 0;
        W().Run(SelectCombatant, 0);
        Bar().cmdRefresh->click();
    }

private slots:
    void initTestCase() {
        // Sends Qt's standard paths to separate test locations, so that a run does not touch the
        // settings and files of the user who starts it. It has to come before the first window is
        // made.
        QStandardPaths::setTestModeEnabled(true);
        // One handler serves the whole run. It captures the test object and not a window, so it
        // stays good while windows come and go.
        SetBeepHandler([this]() { ++beeps_; });
    }
    // Waits until the window is exposed, because visibility, focus and sizes mean little before
    // that. The beep count is cleared last, so that nothing from the set-up is counted against the
    // test.
    void init() {
        window_ = std::make_unique<MainWindow>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        beeps_ = 0;
    }
    // Harmless after a test that has already reset window_ itself, since resetting an empty
    // pointer does nothing.
    void cleanup() { window_.reset(); }

    // The two glyph buttons are drawn in the text colour, and greyed only while disabled.
    void glyphButtonsLookDisabledOnlyWhileDisabled() {
        for (const char* name : {"cmdRefresh", "cmdFetch"}) {
            QPushButton* button = Find<QPushButton>(name);
            QVERIFY(button != nullptr);
            const QSize size = button->iconSize();
            const QImage normal = button->icon().pixmap(size, QIcon::Normal).toImage();
            const QImage disabled = button->icon().pixmap(size, QIcon::Disabled).toImage();
            // The darkest opaque pixel of each picture.
            const auto darkest = [](const QImage& image) {
                // Starts at white, the brightest value, so a picture with no opaque pixel gives
                // 255 and fails against a dark text colour. Pixels with an alpha of 200 or less
                // are skipped: they are the blended edges of the glyph, and their colour says
                // little.
                int value = 255;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        if (qAlpha(image.pixel(x, y)) > 200)
                            value = std::min(value, qGray(image.pixel(x, y)));
                return value;
            };
            // The expected greys come from the button's own palette, not from constants, so the
            // test holds under light and dark text alike as far as the first two checks go.
            const int text = qGray(button->palette().color(QPalette::Active, QPalette::ButtonText).rgb());
            const int greyed = qGray(button->palette().color(QPalette::Disabled, QPalette::ButtonText).rgb());
            QVERIFY2(qAbs(darkest(normal) - text) <= 40, name);
            QVERIFY2(qAbs(darkest(disabled) - greyed) <= 40, name);
            // Keeps the two pictures apart even where both lie near their palette colours. With
            // text at 0 and greyed text at 120, darkest pixels of 10 and 130 pass all three
            // checks; if the disabled picture were drawn like the normal one, at 10, it would miss
            // the greyed colour by 110 and fail.
            QVERIFY2(darkest(disabled) > darkest(normal) + 40, name);
        }
    }

    // Checks the window as init leaves it: no combatants and no battle. Commands that need either
    // must be off, while those that start something, such as New, Open and Exit, must be on.
    void startsWithTheDesignedStates() {
        QCOMPARE(W().objectName(), QString("frmVESK"));
        QCOMPARE(W().windowTitle(), QString("VESK"));
        QVERIFY(!(W().windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(W().windowFlags() & Qt::WindowMinimizeButtonHint);
        // Equal limits are what make the window's size fixed; the missing maximize button above
        // goes with that.
        QCOMPARE(W().minimumSize(), W().maximumSize());
        for (const char* name :
             {"cmdRefresh", "cmdBeginEnd", "cmdTake", "cmdAttack", "cmdSaveAction", "cmdMove", "cmdPushback",
              "cmdNothing", "cmdInterrupt", "cmdFetch", "cmdClone", "cmdDelete", "cmdDamage", "cmdMPPlus",
              "cmdMPMinus", "cmdBPPlus", "cmdBPMinus"}) {
            QPushButton* button = Find<QPushButton>(name);
            QVERIFY2(button != nullptr && !button->isEnabled(), name);
        }
        for (const char* name :
             {"txtWS", "txtName", "txtCurHp", "txtPenalty", "txtNotes", "cmbSaves", "cmbAT"}) {
            QWidget* field = Find<QWidget>(name);
            QVERIFY2(field != nullptr && !field->isEnabled(), name);
        }
        QVERIFY(Find<QPushButton>("cmdNew")->isEnabled());
        QVERIFY(test::HoldsFocus(*Find<QPushButton>("cmdNew")));
        QVERIFY(Find<QListWidget>("lisCombatants")->isEnabled());
        QVERIFY(Find<QCheckBox>("chkAutoFetch")->isChecked());
        // The window is already shown at this point, so a label that is not visible has been
        // hidden itself and does not just wait for its parent.
        QVERIFY(!Find<QLabel>("lblUpkeep")->isVisible());
        QCOMPARE(Find<QLabel>("lblPhase")->text(), QString("none"));
        QVERIFY(!Find<QPushButton>("cmdRefresh")->toolTip().isEmpty());
        QVERIFY(!Find<QPushButton>("cmdFetch")->icon().isNull());

        // One expected menu entry. An empty QKeySequence stands for an entry without a shortcut,
        // so a shortcut added by mistake fails as well as a missing one.
        struct Entry {
            const char* name;
            const char* caption;
            QKeySequence shortcut;
            bool enabled;
        };
        // The ampersands are part of the comparison, because they fix the mnemonic letter of each
        // caption. A new menu entry is not noticed by this table; it has to be added here to be
        // covered.
        const Entry entries[] = {
            {"mnuNew", "&New", QKeySequence("Ctrl+N"), false},
            {"mnuOpen", "&Open", QKeySequence("Ctrl+O"), true},
            {"mnuAppend", "&Append", QKeySequence("Ctrl+A"), false},
            {"mnuSave", "&Save", QKeySequence("Ctrl+S"), false},
            {"mnuSaveAs", "Sa&ve As", QKeySequence(), false},
            {"mnuBeginEnd", "Begin &Battle", QKeySequence(), false},
            {"mnuExit", "&Exit", QKeySequence(), true},
            {"mnuEditUndo", "&Undo", QKeySequence("Ctrl+Z"), false},
            {"mnuEditRedo", "&Redo", QKeySequence("Ctrl+Y"), false},
            {"mnuEditHistory", "&History...", QKeySequence("Ctrl+H"), true},
            {"mnuRefresh", "&Refresh", QKeySequence("Ctrl+R"), false},
            {"mnuFetch", "&Fetch acting combatant", QKeySequence("Ctrl+F"), false},
            {"mnuEvents", "&Events", QKeySequence("Ctrl+E"), true},
            {"mnuDamageReport", "&Damage Report", QKeySequence("Ctrl+D"), false},
            {"mnuLog", "&Log of Combat", QKeySequence("Ctrl+L"), false},
            {"mnuCombatantNew", "&New", QKeySequence(), true},
            {"mnuClone", "&Clone", QKeySequence(), false},
            {"mnuDelete", "D&elete", QKeySequence(), false},
            {"mnuDamage", "&Damage", QKeySequence(), false},
            {"mnuMassHeal", "&Mass Heal", QKeySequence("Ctrl+M"), false},
            {"mnuTake", "&Take", QKeySequence("F2"), false},
            {"mnuAttack", "&Attack", QKeySequence("F3"), false},
            {"mnuSaveAction", "&Save", QKeySequence("F4"), false},
            {"mnuMove", "&Move", QKeySequence("F5"), false},
            {"mnuPushback", "&Pushback", QKeySequence("F6"), false},
            {"mnuNothing", "&Nothing", QKeySequence("F7"), false},
            {"mnuInterrupt", "&Interrupt", QKeySequence("F8"), false},
        };
        for (const Entry& e : entries) {
            QAction* action = Find<QAction>(e.name);
            QVERIFY2(action != nullptr, e.name);
            QCOMPARE(action->text(), QString(e.caption));
            QCOMPARE(action->shortcut(), e.shortcut);
            QVERIFY2(action->isEnabled() == e.enabled, e.name);
        }
        for (const char* name : {"mnuPrompt", "mnuAutosave", "mnuAutofetch"}) {
            QAction* action = Find<QAction>(name);
            QVERIFY2(action != nullptr && action->isCheckable() && action->isChecked(), name);
        }
        // Compares the whole list at once, so a missing, extra or reordered menu fails along with
        // a renamed one.
        QStringList menus;
        for (QAction* menu : W().menuBar()->actions()) menus << menu->text();
        QCOMPARE(menus, QStringList({"&Battle", "&Edit", "&View", "&Combatant", "&Actions", "&Preferences"}));
    }

    // Sets the battle's state by hand, one case after another, and lets Refresh carry it to the
    // controls. Buttons and menu entries are checked side by side, so a rule that reaches just one
    // of the two fails.
    void battleControlsFollowTheStateTable() {
        AddCombatants(2);
        B().combatant(2).Saves = 1;
        struct Case {
            const char* name;
            int phase;
            int actor;
            int stuns;
            const char* mustParry;
            int saves;
            bool ws, attack, save, move;
        };
        // The restrictions grow from case to case. Three saves take away Save alone, a duty to
        // parry takes Attack and Save, and a stun takes the txtWS box too but leaves Move and its
        // companions. At upkeep and during an event there is no acting combatant, and the whole
        // group goes off.
        const Case cases[] = {
            {"free", 12, 1, 0, "", 0, true, true, true, true},
            {"three saves", 12, 1, 0, "", 3, true, true, false, true},
            {"must parry", 12, 1, 0, "0 1,", 0, true, false, false, true},
            {"stunned", 12, 1, 1, "", 0, false, false, false, true},
            {"upkeep", 50, 0, 0, "", 0, false, false, false, false},
            {"event", 51, -1, 0, "", 0, false, false, false, false},
        };
        for (const Case& c : cases) {
            B().State.Phase = c.phase;
            B().State.Acting_Combatant = c.actor;
            // Row 1 is reset in each case, also where it is not the actor. At upkeep and for the
            // event it is left free to act, so the controls that go off there do so because of the
            // phase or the missing actor, not because of row 1's condition.
            Combatant& actor = B().combatant(1);
            actor.Stuns = static_cast<std::int16_t>(c.stuns);
            actor.MustParry = c.mustParry;
            actor.Saves = static_cast<std::int16_t>(c.saves);
            W().screen().Refresh();
            const std::pair<QPushButton*, QAction*> twins[] = {
                {Bar().cmdAttack, M().mnuAttack},   {Bar().cmdSaveAction, M().mnuSaveAction},
                {Bar().cmdMove, M().mnuMove},       {Bar().cmdPushback, M().mnuPushback},
                {Bar().cmdNothing, M().mnuNothing}, {Bar().cmdFetch, M().mnuFetch}};
            // Matched to the pairs above by position: Attack, Save, then Move, Pushback, Nothing
            // and Fetch, which share one rule. A pair added or moved there needs the same change
            // here.
            const bool expected[] = {c.attack, c.save, c.move, c.move, c.move, c.move};
            for (std::size_t i = 0; i < std::size(twins); ++i) {
                QVERIFY2(twins[i].first->isEnabled() == expected[i], c.name);
                QVERIFY2(twins[i].second->isEnabled() == expected[i], c.name);
            }
            QVERIFY2(Bar().txtWS->isEnabled() == c.ws, c.name);
            // Take, Interrupt and Refresh have no column in the table because they stay on in each
            // of its cases: a battle under way is enough for them.
            QVERIFY2(Bar().cmdTake->isEnabled() && M().mnuTake->isEnabled(), c.name);
            QVERIFY2(Bar().cmdInterrupt->isEnabled() && M().mnuInterrupt->isEnabled(), c.name);
            QVERIFY2(Bar().cmdRefresh->isEnabled() && M().mnuRefresh->isEnabled(), c.name);
            QCOMPARE(Bar().cmdBeginEnd->text(), QString("End"));
            QCOMPARE(M().mnuBeginEnd->text(), QString("End &Battle"));
            QCOMPARE(Bar().lblPhase->text(), QString::number(c.phase));
            QCOMPARE(Bar().lblUpkeep->isVisible(), c.phase == 50);
        }

        // Long texts in the bar leave the fixed window as it is.
        const QSize size = W().size();
        Bar().lblAction->setText(QString(200, 'W'));
        Bar().lblStatus->setText(QString(200, 'W'));
        // A change of layout is posted as an event, so a window that did grow with its labels
        // would do so only here. Without this call the sizes would agree whatever the labels asked
        // for.
        QApplication::processEvents();
        QCOMPARE(W().size(), size);
        QVERIFY(W().centralWidget()->width() <= W().width());

        // Ending the battle: everything but Begin goes off and the bar is emptied.
        B().State.Phase = 12;
        B().State.Acting_Combatant = 1;
        B().State.ActionText = "Orc";
        // Hit points above zero keep the combatant from counting as out, so the status box shows
        // the stun. The bar has to be filled first, or finding it empty afterwards would prove
        // nothing.
        B().combatant(1).CurHp = 10;
        B().combatant(1).Stuns = 1;
        W().screen().Refresh();
        QCOMPARE(Bar().lblAction->text(), QString("Orc"));
        QCOMPARE(Bar().lblStatus->text(), QString("stunned"));
        // Just the phase is changed. ActionText still says "Orc" and the actor is still stunned,
        // so the empty labels below follow from the battle being over, not from empty data.
        B().State.Phase = -1;
        W().screen().Refresh();
        QCOMPARE(Bar().cmdBeginEnd->text(), QString("Begin"));
        QCOMPARE(M().mnuBeginEnd->text(), QString("Begin &Battle"));
        QVERIFY(Bar().cmdBeginEnd->isEnabled());
        QVERIFY(!Bar().cmdRefresh->isEnabled() && !M().mnuRefresh->isEnabled());
        QVERIFY(!Bar().cmdTake->isEnabled() && !M().mnuInterrupt->isEnabled());
        QCOMPARE(Bar().lblPhase->text(), QString("none"));
        QVERIFY(Bar().lblAction->text().isEmpty() && Bar().lblStatus->text().isEmpty());
    }

    // Walks the number of combatants from 1 to the limit of 100 and back to 99, and watches which
    // commands come and go. The button for taking away a must-parry entry is off at first because
    // the new combatant has no such entry to take away.
    void combatantControlsFollowTheList() {
        AddCombatants(1);
        QVERIFY(M().mnuAppend->isEnabled());
        QVERIFY(M().mnuNew->isEnabled() && M().mnuSave->isEnabled() && M().mnuSaveAs->isEnabled());
        QVERIFY(E().cmdClone->isEnabled() && M().mnuClone->isEnabled());
        QVERIFY(M().mnuMassHeal->isEnabled() && M().mnuDamageReport->isEnabled());
        for (QWidget* field : E().Fields()) QVERIFY2(field->isEnabled(), qPrintable(field->objectName()));
        QVERIFY(!E().cmdMPMinus->isEnabled());

        // Together with the first one this makes 100. New, Clone and Append would each add a
        // combatant, so at the limit they must all be off.
        AddCombatants(99);
        QCOMPARE(B().CombatantCount, std::int16_t{100});
        QVERIFY(!E().cmdNew->isEnabled() && !M().mnuCombatantNew->isEnabled() && !M().mnuAppend->isEnabled());
        QVERIFY(!E().cmdClone->isEnabled());
        // Armed before the click, because the question runs its own event loop inside click() and
        // the test gets no turn until it is answered.
        test::AnswerNextMessageBox("&Yes");
        E().cmdDelete->click();
        QCOMPARE(B().CombatantCount, std::int16_t{99});
        QVERIFY(E().cmdNew->isEnabled() && M().mnuAppend->isEnabled() && E().cmdClone->isEnabled());
    }

    // Filling the boxes fires the same change signals as typing does. The test proves that such
    // signals do not reach the record: values the boxes show in another form, or cannot show, must
    // survive being displayed.
    void showingWritesNothingBack() {
        AddCombatants(2);
        Combatant& c = B().combatant(1);
        c.Penalty = 5;
        c.AT = 0;
        c.NextAction = -7;
        c.MustParry = "0 1,";
        c.Notes = "line one\nline two";
        // A copy of the whole record, so the comparison after the selection covers fields that the
        // test does not name.
        const Combatant before = c;
        // Index 0 in the list is combatant(1) in the battle.
        W().Run(SelectCombatant, 0);
        QCOMPARE(B().combatant(1), before);
        QCOMPARE(E().txtPenalty->text(), QString("+5"));
        // The entries start at 1, as the 19 and 20 of the next test show, so an AT of 0 has no
        // entry and the box shows no choice. Were it to settle on the first entry and write that
        // back, the record would turn from 0 to 1.
        QCOMPARE(E().cmbAT->currentIndex(), -1);
        QCOMPARE(E().lisMustParry->count(), 1);
        QVERIFY(E().cmdMPMinus->isEnabled());
        QVERIFY(!E().cmdBPMinus->isEnabled());
        QCOMPARE(B().State.SelectedIndex, std::int16_t{0});
        // The mark that the fields are being loaded has to be gone again after the selection, or
        // later typing could be taken for loading.
        QVERIFY(!B().State.LoadingFields);
    }

    // Changes box after box and looks at the record at once, without leaving the box or pressing
    // Enter. Row 2 is there to show that nothing spills over into a combatant who is not in the
    // editor.
    void everyKeystrokeIsWrittenBack() {
        AddCombatants(2);
        B().combatant(1).CurHp = 20;
        B().combatant(1).OptHp = 20;
        W().Run(SelectCombatant, 0);
        QCOMPARE(E().lblCombStatus->text(), QString());
        E().txtStuns->clear();
        QTest::keyClicks(E().txtStuns, "3");
        QCOMPARE(B().combatant(1).Stuns, std::int16_t{3});
        // The status follows the keystroke.
        QCOMPARE(E().lblCombStatus->text(), QString("stunned"));
        E().txtBleed->clear();
        // A lone minus sign is an unfinished number and counts as 0. The 3 typed after it
        // completes the text to "-3", and the record goes from 0 to -3, so the box must not be
        // rewritten in between.
        QTest::keyClicks(E().txtBleed, "-");
        QCOMPARE(B().combatant(1).Bleed, std::int16_t{0});
        QTest::keyClicks(E().txtBleed, "3");
        QCOMPARE(B().combatant(1).Bleed, std::int16_t{-3});
        E().txtNotes->setPlainText("ambush");
        QCOMPARE(B().combatant(1).Notes, std::string("ambush"));
        E().cmbAT->setCurrentIndex(19);
        // Qt sends activated only when a user picks an entry, not for setCurrentIndex, so the test
        // sends it itself. Index 19 stands for an AT of 20.
        emit E().cmbAT->activated(19);
        QCOMPARE(B().combatant(1).AT, std::int16_t{20});
        // Too big for the 16-bit field: the value stops at 32767, the largest it holds, where a
        // plain cast would have wrapped 99999 round to -31073.
        E().txtMV->setText("99999");
        QCOMPARE(B().combatant(1).MV, std::int16_t{32767});
        // Selecting the combatant again fills the boxes from the record, so the status seen now
        // comes from what was stored and not from what was typed.
        W().Run(SelectCombatant, 0);
        QCOMPARE(E().lblCombStatus->text(), QString("stunned"));
        QCOMPARE(B().combatant(2).Stuns, std::int16_t{0});
        QCOMPARE(B().combatant(2).Notes, std::string());
    }

    void hitPointBoxesDriveTheBar() {
        AddCombatants(1);
        E().txtOptHp->setText("30");
        // Below zero the bar stands at its minimum of 0, since it cannot show -5, and the status
        // beside it says "Out". At exactly 0 that label gives -30 instead, while the combatant's
        // own status already says "out".
        E().txtCurHp->setText("-5");
        QCOMPARE(E().prgHp->maximum(), 30);
        QCOMPARE(E().prgHp->value(), 0);
        QCOMPARE(E().lblHpStatus->text(), QString("Out"));
        E().txtCurHp->setText("0");
        QCOMPARE(E().lblHpStatus->text(), QString("-30"));
        QCOMPARE(E().lblCombStatus->text(), QString("out"));
        // Back at full hit points, 30 of 30, there is no penalty, and both status texts must be
        // empty again and not keep their last value.
        E().txtCurHp->setText("30");
        QCOMPARE(E().prgHp->value(), 30);
        QCOMPARE(E().lblHpStatus->text(), QString());
        QCOMPARE(E().lblCombStatus->text(), QString());
    }

    // Typed as the game master types it, a new maximum moves the bar, the hits penalty and the
    // status box at once, keystroke by keystroke.
    void typingTheMaximumUpdatesTheBarThePenaltyAndTheStatus() {
        AddCombatants(1);
        B().combatant(1).CurHp = 20;
        B().combatant(1).OptHp = 20;
        W().Run(SelectCombatant, 0);
        E().txtOptHp->setFocus(Qt::TabFocusReason);
        // With the old text selected, the first key replaces the "20" instead of being added to
        // it.
        E().txtOptHp->selectAll();
        // For one keystroke the maximum is 3 while the current value is 20. The bar then takes 20
        // as its range, so that it never has to show more than its maximum, and no penalty
        // appears.
        QTest::keyClicks(E().txtOptHp, "3");
        QCOMPARE(E().prgHp->maximum(), 20);
        QCOMPARE(E().prgHp->value(), 20);
        QCOMPARE(E().lblHpStatus->text(), QString());
        // Now 20 of 35, about 57 per cent, which costs -10. The same figure has to appear in the
        // hits label and in the status box.
        QTest::keyClicks(E().txtOptHp, "5");
        QCOMPARE(B().combatant(1).OptHp, std::int16_t{35});
        QCOMPARE(E().prgHp->maximum(), 35);
        QCOMPARE(E().lblHpStatus->text(), QString("-10"));
        QCOMPARE(E().lblCombStatus->text(), QString("action is at -10"));
        QTest::keyClick(E().txtOptHp, Qt::Key_Backspace);
        // Backspace leaves "3", and the two digits make it 390. With 20 of 390, about 5 per cent,
        // the penalty is -30. The bar's value stays at 20 throughout, since only its range moves.
        QTest::keyClicks(E().txtOptHp, "90");
        QCOMPARE(E().prgHp->maximum(), 390);
        QCOMPARE(E().prgHp->value(), 20);
        QCOMPARE(E().lblHpStatus->text(), QString("-30"));
        QCOMPARE(E().lblCombStatus->text(), QString("action is at -30"));
    }

    // Another combatant's notes start at their top, however far the last ones were scrolled, and
    // are the box's whole text.
    void anotherCombatantsNotesStartAtTheTop() {
        AddCombatants(2);
        for (int row : {1, 2}) {
            std::string notes;
            // Thirty lines are more than the box can show at once, which the check on the scroll
            // bar's maximum confirms; without scrolling the test would pass for nothing. The row
            // number in the text tells the two sets of notes apart.
            for (int line = 1; line <= 30; ++line)
                notes += "Line " + std::to_string(line) + " of " + std::to_string(row) + "\n";
            B().combatant(row).Notes = notes;
        }
        W().Run(SelectCombatant, 0);
        QScrollBar* scroll = E().txtNotes->verticalScrollBar();
        QVERIFY(scroll->maximum() > 0);
        E().txtNotes->setFocus();
        // Ctrl+End and a typed character leave both things that must not carry over to the next
        // combatant: a scroll position near the bottom and an undo step.
        QTest::keyClick(E().txtNotes, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(E().txtNotes, "!");
        QVERIFY(E().txtNotes->document()->isUndoAvailable());
        QVERIFY(scroll->value() > scroll->maximum() / 2);
        // A real click, not a command, so the change of combatant goes the way a user's does. The
        // focus is in the notes box at that moment, with text just typed into it.
        QTest::mouseClick(E().lisCombatants->viewport(), Qt::LeftButton, {},
                          E().lisCombatants->visualItemRect(E().lisCombatants->item(1)).center());
        QCOMPARE(SelectedRow(B()), 2);
        QCOMPARE(E().txtNotes->toPlainText(), QString::fromStdString(B().combatant(2).Notes));
        QCOMPARE(scroll->value(), 0);
        // What was typed for the first is not undone into the second's notes.
        QVERIFY(!E().txtNotes->document()->isUndoAvailable());
        QVERIFY(B().combatant(1).Notes.ends_with("!"));
    }

    // The highlight always marks the combatant in the editor, which Delete asks about: a click
    // on empty space in the list, or a Ctrl+click on the highlighted name, does not take it away.
    void theListAlwaysShowsWhoIsInTheEditor() {
        AddCombatants(2);
        W().Run(SelectCombatant, 0);
        E().txtName->selectAll();
        test::TypeKeys(*E().txtName, "Grûk");
        QListWidget& list = *E().lisCombatants;
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(0)).center());
        QCOMPARE(list.currentRow(), 0);
        // Five pixels above the lower edge of the list, where two entries leave the space empty. A
        // plain Qt list would clear its selection on such a click.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(10, list.viewport()->height() - 5));
        QCOMPARE(list.currentRow(), 0);
        QVERIFY(list.item(0)->isSelected());
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list.visualItemRect(list.item(0)).center());
        QVERIFY(list.item(0)->isSelected());
        QCOMPARE(list.selectedItems().size(), 1);
        QCOMPARE(E().txtName->text(), QString("Grûk"));

        QString question;
        bool highlighted = false;
        // Runs while the question is open, that is, inside the click on Delete further down. It
        // notes the highlight at that moment, because afterwards the list may have been changed,
        // and answers No so that the combatant stays. The captured locals outlive the call.
        test::AnswerNextModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box == nullptr) return;
            question = box->text();
            highlighted = list.item(0)->isSelected();
            box->button(QMessageBox::No)->click();
        });
        QTest::mouseClick(E().cmdDelete, Qt::LeftButton);
        QCOMPARE(question, QString("Really delete Grûk?"));
        QVERIFY(highlighted);
    }

    // Choosing in the list is a command: the battle's selection moves, and the editor follows it.
    void aClickInTheListSelectsForTheBattle() {
        AddCombatants(2);
        B().combatant(2).Name = "Troll";
        B().combatant(2).CurHp = 14;
        QListWidget& list = *E().lisCombatants;
        // The name was written straight into the record, which the window does not notice by
        // itself; the refresh brings it into the list before the click.
        W().screen().Refresh();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(1)).center());
        QCOMPARE(B().State.SelectedIndex, std::int16_t{1});
        QCOMPARE(E().txtName->text(), QString("Troll"));
        QCOMPARE(E().txtCurHp->text(), QString("14"));
        // Moving with the keyboard has to select for the battle just as a click does: the selected
        // index goes back from 1 to 0 and the editor follows.
        QTest::keyClick(&list, Qt::Key_Up);
        QCOMPARE(B().State.SelectedIndex, std::int16_t{0});
        QCOMPARE(E().txtName->text(), QString("Unnamed Combatant"));
    }

    // A refresh writes a box only when the value it shows is not the record's: what the game
    // master is typing stays as typed, a value a command changed is shown.
    void aRefreshKeepsWhatIsBeingTypedAndShowsWhatChanged() {
        AddCombatants(2);
        W().Run(SelectCombatant, 0);
        // "007" reads as 7 and a lone "-" reads as 0. Both agree with what the record holds, so
        // the refresh leaves the texts alone, though it would itself write 7 and 0.
        test::TypeInto(*E().txtStuns, "007");
        test::TypeInto(*E().txtBleed, "-");
        QCOMPARE(B().combatant(1).Stuns, std::int16_t{7});
        // Changed behind the editor's back, as a command would do it. The box still shows another
        // value than 9, so this one has to be rewritten.
        B().combatant(1).CurHp = 9;
        B().combatant(2).CurHp = 4;
        W().screen().Refresh();
        QCOMPARE(E().txtStuns->text(), QString("007"));
        QCOMPARE(E().txtBleed->text(), QString("-"));
        QCOMPARE(E().txtCurHp->text(), QString("9"));
        // With another combatant the half-typed text must go: row 2 has no stuns, and the box
        // shows 0 instead of keeping "007".
        W().Run(SelectCombatant, 1);
        QCOMPARE(E().txtStuns->text(), QString("0"));
        QCOMPARE(E().txtCurHp->text(), QString("4"));
    }

    // A Take reschedules the actor and the clock fetches the next one: the editor is filled once,
    // for the combatant fetched, and a box is written only when what it shows changes.
    void aTakeFillsTheEditorOnceAndOnlyWhatChanged() {
        // Declared before the window that uses them, and therefore the window is reset by hand at
        // the end of the test.
        test::ScriptedDice dice;
        ThreeInTurn(dice, [](Combatant& c, int row) {
            c.Notes = "Notes of " + std::to_string(row);
            if (row == 3) c.Delay = 30;
        });
        QCOMPARE(B().State.Acting_Combatant, 1);
        QCOMPARE(SelectedRow(B()), 1);

        std::vector<std::unique_ptr<QSignalSpy>> spies;
        // Boxes without an object name are left out, as a failure could not say which one it was
        // and they are not fields of the editor by name. The spies are made after the set-up, so
        // its writes are not counted.
        for (QLineEdit* box : E().findChildren<QLineEdit*>())
            if (!box->objectName().isEmpty())
                spies.push_back(std::make_unique<QSignalSpy>(box, &QLineEdit::textChanged));
        QSignalSpy notes(E().txtNotes, &QPlainTextEdit::textChanged);
        QSignalSpy next(E().txtNextAction, &QLineEdit::textChanged);
        QSignalSpy name(E().txtName, &QLineEdit::textChanged);
        // With auto-fetch on, one click does three things: it reschedules row 1, runs the clock on
        // to row 2, and brings row 2 into the editor.
        Bar().cmdTake->click();
        QCOMPARE(B().State.Acting_Combatant, 2);
        QCOMPARE(SelectedRow(B()), 2);
        for (const auto& spy : spies) QVERIFY2(spy->count() <= 1, "a box was written more than once");
        QCOMPARE(name.count(), 1);
        // Exactly one change, from row 1's phase to row 2's. Had the editor been refreshed after
        // the rescheduling and again after the fetch, row 1's new phase would have shown up in
        // between and made it two.
        QCOMPARE(next.count(), 1);
        QCOMPARE(notes.count(), 1);

        // Without the fetch the editor keeps the third combatant; the second's Take changes nothing
        // it shows, and nothing is written.
        W().Run(SetPreference, Preference::AutoFetch, false);
        // The old spies are dropped and new ones made, so the counts for the second part start at
        // zero.
        spies.clear();
        for (QLineEdit* box : E().findChildren<QLineEdit*>())
            if (!box->objectName().isEmpty())
                spies.push_back(std::make_unique<QSignalSpy>(box, &QLineEdit::textChanged));
        QSignalSpy quiet(E().txtNotes, &QPlainTextEdit::textChanged);
        // Index 2 is the third combatant. Selecting that one sets the scene: row 2 is acting, but
        // row 3 is in the editor, so row 2's Take changes a record that is not on show.
        W().Run(SelectCombatant, 2);
        const int before = static_cast<int>(
            std::count_if(spies.begin(), spies.end(), [](const auto& spy) { return spy->count() > 0; }));
        QVERIFY(before > 0);  // choosing the third combatant did show it
        // Clears the writes made by the selection itself, so that what is counted from here on
        // belongs to the Take alone.
        for (const auto& spy : spies) spy->clear();
        quiet.clear();
        Bar().cmdTake->click();
        // Row 3 is now both acting and selected, but it was chosen above and not fetched. The
        // editor has nothing new to show.
        QCOMPARE(B().State.Acting_Combatant, 3);
        QCOMPARE(SelectedRow(B()), 3);
        for (const auto& spy : spies) QCOMPARE(spy->count(), 0);
        QCOMPARE(quiet.count(), 0);
        window_.reset();  // before the dice it rolls
    }

    // Who acts and the status change with every Take, but the window keeps its layout: their
    // labels' sizes never follow their texts.
    void aTakeLaysNothingOutAgain() {
        // Gives the bar a new text on each Take and counts the layout requests that follow, which
        // must be none. Any label whose size hint followed its text would send one.
        test::ScriptedDice dice;
        ThreeInTurn(dice, [](Combatant& c, int row) {
            // Names with 5, 10 and 15 trailing letters differ clearly in width, so a label sized
            // by its text could not go unnoticed.
            c.Name = "Orc " + std::string(static_cast<std::size_t>(row) * 5, 'x');
            // Just row 2 is stunned, so the status changes when row 2 comes up and again when row
            // 3 follows. After the third Take it need not change, which is why the loop checks the
            // status for the first two alone.
            if (row == 2) c.Stuns = 2;
        });
        // The window settles into its layout over a few rounds of the event loop.
        for (int round = 0; round < 5; ++round) QApplication::processEvents();
        // Made after the window has settled, or the requests from its first showing would be
        // counted too.
        LayoutCounter layouts;
        for (int take = 0; take < 3; ++take) {
            const QString acting = Bar().lblAction->text();
            const QString status = Bar().lblStatus->text();
            QTest::mouseClick(Bar().cmdTake, Qt::LeftButton);
            // Layout requests are posted, not sent directly, so they reach the counter only when
            // the event loop gets a turn.
            QApplication::processEvents();
            QVERIFY(Bar().lblAction->text() != acting);
            if (take < 2) QVERIFY(Bar().lblStatus->text() != status);
        }
        QCOMPARE(layouts.count, 0);
        window_.reset();  // before the dice it rolls
    }

    // A new name typed in the editor must show at once in the list and among the parry targets, in
    // the same place as before and without a refresh asked for by the test.
    void renamingRenamesBothLists() {
        AddCombatants(2);
        W().Run(SelectCombatant, 1);
        E().txtName->setText("Troll");
        QCOMPARE(ListNames(), QStringList({"Unnamed Combatant", "Troll"}));
        QCOMPARE(ParryNames(), QStringList({"(none)", "Unnamed Combatant", "Troll"}));
        QCOMPARE(B().combatant(2).Name, std::string("Troll"));
    }

    // Follows the beep count step by step: a refused key adds one and leaves the text alone, an
    // accepted key adds none. What is refused depends on the box and on where the cursor stands.
    void keyFiltersRefuseBadKeysWithABeep() {
        AddCombatants(1);
        E().txtStuns->setText("4");
        // The cursor stands behind the 4, where a minus sign could not begin a number.
        E().txtStuns->setCursorPosition(1);
        QTest::keyClicks(E().txtStuns, "-");
        QCOMPARE(E().txtStuns->text(), QString("4"));
        QCOMPARE(beeps_, 1);
        // Backspace is an editing key and has to pass the filter, without a beep, even when it
        // empties the box.
        QTest::keyClick(E().txtStuns, Qt::Key_Backspace);
        QCOMPARE(E().txtStuns->text(), QString());
        QCOMPARE(beeps_, 1);

        E().txtDB->setText("12");
        // The same key is judged by position: between the 1 and the 2 a minus is refused, but in
        // front of them it is taken, and "12" becomes -12 in the record.
        E().txtDB->setCursorPosition(1);
        QTest::keyClicks(E().txtDB, "-");
        QCOMPARE(E().txtDB->text(), QString("12"));
        QCOMPARE(beeps_, 2);
        E().txtDB->setCursorPosition(0);
        QTest::keyClicks(E().txtDB, "-");
        QCOMPARE(E().txtDB->text(), QString("-12"));
        QCOMPARE(B().combatant(1).DB, std::int16_t{-12});
        QTest::keyClicks(E().txtDB, "x");
        QCOMPARE(beeps_, 3);
        // The name box takes any text.
        QTest::keyClicks(E().txtName, "-x");
        QCOMPARE(beeps_, 3);
    }

    // Takes the battle from empty to three combatants and back to empty, using buttons and menu
    // entries in turn, and compares the list and the parry targets on the way.
    void newCloneAndDeleteKeepTheListsInStep() {
        E().cmdNew->click();
        // The second combatant made gets a number, since names must differ: "Unnamed Combatant 1".
        // It is selected in the focused name box, ready to be typed over.
        M().mnuCombatantNew->trigger();
        QVERIFY(test::HoldsFocus(*E().txtName));
        QCOMPARE(E().txtName->selectedText(), QString("Unnamed Combatant 1"));
        E().txtName->setText("Orc 3");
        // Cloning counts the number at the end of the name up, so "Orc 3" gives "Orc 4". The clone
        // comes last in the list and is taken into the editor.
        E().cmdClone->click();
        QCOMPARE(ListNames(), QStringList({"Unnamed Combatant", "Orc 3", "Orc 4"}));
        QCOMPARE(E().lisCombatants->currentRow(), 2);
        QCOMPARE(E().txtName->text(), QString("Orc 4"));

        W().Run(SelectCombatant, 1);
        QString question;
        // Answering No must leave all three combatants in place; the second time round, Yes
        // removes just the one named in the question.
        test::AnswerNextMessageBox("&No", &question);
        M().mnuDelete->trigger();
        QCOMPARE(question, QString("Really delete Orc 3?"));
        QCOMPARE(B().CombatantCount, std::int16_t{3});

        test::AnswerNextMessageBox("&Yes");
        E().cmdDelete->click();
        QCOMPARE(ListNames(), QStringList({"Unnamed Combatant", "Orc 4"}));
        QCOMPARE(ParryNames(), QStringList({"(none)", "Unnamed Combatant", "Orc 4"}));
        // With index 1 gone, "Orc 4" moves up from 2 to 1 and becomes the one in the editor, so
        // the selection keeps its place in the list.
        QCOMPARE(E().lisCombatants->currentRow(), 1);
        QCOMPARE(E().txtName->text(), QString("Orc 4"));
        QVERIFY(M().mnuLog->isEnabled());

        // Removes the last two. After that the editor has nobody to show: its texts are empty, the
        // drop-downs stand on their first entries, and the bar reads 1 of 1, which avoids an empty
        // range.
        for (int i = 0; i < 2; ++i) {
            test::AnswerNextMessageBox("&Yes");
            E().cmdDelete->click();
        }
        QCOMPARE(B().CombatantCount, std::int16_t{0});
        QVERIFY(ListNames().isEmpty());
        QCOMPARE(ParryNames(), QStringList({"(none)"}));
        QVERIFY(E().txtName->text().isEmpty());
        QVERIFY(E().txtDelay->text().isEmpty());
        QCOMPARE(E().cmbAT->currentText(), QString("1"));
        QCOMPARE(E().cmbSaves->currentText(), QString("0"));
        QCOMPARE(E().cmbParryAt->currentText(), QString("(none)"));
        QCOMPARE(E().prgHp->maximum(), 1);
        QCOMPARE(E().prgHp->value(), 1);
        QVERIFY(!E().txtName->isEnabled() && !E().cmdDelete->isEnabled());
    }

    void clockButtonsAndTheirMenuEntriesRunTheClock() {
        AddCombatants(2);
        for (int row : {1, 2}) {
            B().combatant(row).CurHp = 10;
            // Row 2 is due first, at 5, ahead of row 1 at 7. The clock therefore has to pick by
            // phase and not by place in the list.
            B().combatant(row).NextAction = static_cast<std::int16_t>(row == 1 ? 7 : 5);
        }
        B().combatant(1).Name = "A";
        B().combatant(2).Name = "B";
        B().State.Phase = 0;
        W().screen().Refresh();
        W().Run(SelectCombatant, 0);
        Bar().cmdRefresh->click();
        QCOMPARE(B().State.Phase, 5);
        QCOMPARE(Bar().lblAction->text(), QString("B"));
        QCOMPARE(E().lisCombatants->currentRow(), 1);  // auto-fetch brought the actor in
        QVERIFY(Bar().cmdFetch->isEnabled());

        // Moves the editor away from the actor before each try, since Fetch would otherwise have
        // nothing to do. Menu entry and button must bring back the same row.
        W().Run(SelectCombatant, 0);
        M().mnuFetch->trigger();
        QCOMPARE(E().lisCombatants->currentRow(), 1);
        W().Run(SelectCombatant, 0);
        Bar().cmdFetch->click();
        QCOMPARE(E().lisCombatants->currentRow(), 1);

        // Puts the actor off from 5 to 9, so nobody is left at phase 5. Refresh moves on to the
        // next one due, row 1 at 7.
        B().combatant(2).NextAction = 9;
        M().mnuRefresh->trigger();
        QCOMPARE(B().State.Phase, 7);
        QCOMPARE(Bar().lblAction->text(), QString("A"));
    }

    // Calls the checks directly, without moving the focus, to test their messages and their hold
    // on the selection. leavingABoxRunsItsCheck covers the way they are started.
    void nameAndRateChecksKeepTheEditorOnTheCombatant() {
        AddCombatants(2);
        W().Run(SelectCombatant, 1);
        E().txtName->setText("Unnamed Combatant");
        QString seen;
        test::AnswerNextMessageBox("OK", &seen);
        E().CheckName();
        QCOMPARE(seen, QString("Duplicate combatant name Unnamed Combatant not allowed."));
        E().lisCombatants->setCurrentRow(0);  // as if the click that left the box chose another entry
        // Waits instead of comparing at once, because the selection is put back from the event
        // loop, after the other entry has already become current.
        QTRY_COMPARE(E().lisCombatants->currentRow(), 1);
        QCOMPARE(E().txtName->text(), QString("Unnamed Combatant"));

        E().txtHeal->setText("150");
        seen.clear();
        test::AnswerNextMessageBox("OK", &seen);
        E().CheckHeal();
        QCOMPARE(seen, QString("Heal rates should range from 0 to 100."));
        // The check complains but does not correct: 150 was written to the record as it was typed,
        // and it stays there for the user to change.
        QCOMPARE(B().combatant(2).Heal, std::int16_t{150});
        // The upper end belongs to the range, so 100 passes. If a box did come up here, the test
        // would stand still, as no answer is armed.
        E().txtClot->setText("100");
        E().CheckClot();  // in range: no message box to answer
        QCOMPARE(E().lisCombatants->currentRow(), 1);
    }

    void leavingABoxRunsItsCheck() {
        AddCombatants(2);
        // Focus changes are delivered only to an active window, and without them the check on
        // leaving a box would not run.
        QVERIFY(test::Activate(W()));
        W().Run(SelectCombatant, 0);
        E().txtClot->setFocus();
        QVERIFY(test::HoldsFocus(*E().txtClot));
        E().txtClot->setText("101");
        QString seen;
        test::AnswerNextMessageBox("OK", &seen);
        // Moving the focus away is what starts the check. The message is waited for, since it need
        // not appear before setFocus returns.
        E().txtStuns->setFocus();
        QTRY_COMPARE(seen, QString("Clot rates should range from 0 to 100."));
        // The focus widget of the window: offscreen, the window is not reactivated after the box.
        QTRY_COMPARE(W().focusWidget(), static_cast<QWidget*>(E().txtClot));
        QCOMPARE(B().combatant(1).Clot, std::int16_t{101});

        // Back in range before this box is left again; otherwise the clot message would come up in
        // place of the one about the name.
        E().txtClot->setText("5");
        QVERIFY(test::Activate(W()));
        E().txtName->setFocus();
        // This is the name that the second of the two new combatants carries, so it is a duplicate
        // for the first.
        E().txtName->setText("Unnamed Combatant 1");
        seen.clear();
        test::AnswerNextMessageBox("OK", &seen);
        E().txtStuns->setFocus();
        QTRY_COMPARE(seen, QString("Duplicate combatant name Unnamed Combatant 1 not allowed."));
        QTRY_COMPARE(W().focusWidget(), static_cast<QWidget*>(E().txtName));
        QCOMPARE(E().lisCombatants->currentRow(), 0);
    }

    // Opens a dialog without blocking, then leaves by the menu. The dialog store hands out the
    // same dialog for the same type, so the last check looks at the one that was shown. The signal
    // must come exactly once.
    void closingHidesTheDialogsAndAnnouncesTheShutdown() {
        QSignalSpy spy(window_.get(), &MainWindow::shuttingDown);
        W().dialogs().Dialog<BonusPenaltyDialog>().show();
        M().mnuExit->trigger();
        QCOMPARE(spy.count(), 1);
        QVERIFY(!W().isVisible());
        QVERIFY(!W().dialogs().Dialog<BonusPenaltyDialog>().isVisible());
    }

    void effectListsAreEditedThroughTheDialog() {
        AddCombatants(1);
        // Arms the answer for the next dialog and returns; the dialog opens later, in the click
        // that follows. The two texts are therefore captured by value, since the parameters of
        // this call are gone by then.
        auto fill = [](const char* amount, const char* rounds) {
            test::AnswerNextModal([amount, rounds](QWidget* modal) {
                QVERIFY(modal->objectName() == "frmBonusPenalty");
                QCOMPARE(modal->windowTitle(), QString("Bonus/Penalty"));
                test::TypeInto(*test::Find<QLineEdit>(modal, "txtBonusPenalty"), amount);
                test::TypeInto(*test::Find<QLineEdit>(modal, "txtNumRounds"), rounds);
                QTest::mouseClick(test::Find<QPushButton>(modal, "cmdOK"), Qt::LeftButton);
            });
        };
        fill("10", "3");
        E().cmdBPPlus->click();
        // Entries are kept as text, amount first, then rounds, each closed by a comma. The list
        // shows the same entry as "+10 (3 rnds)", with its sign, and with "rnd" when just one
        // round is left.
        QCOMPARE(B().combatant(1).BonusPenalty, std::string("10 3,"));
        fill("-5", "1");
        E().cmdBPPlus->click();
        QCOMPARE(E().lisBonusPenalty->item(0)->text(), QString("-5 (1 rnd)"));
        QCOMPARE(E().lisBonusPenalty->item(1)->text(), QString("+10 (3 rnds)"));
        QVERIFY(E().cmdBPMinus->isEnabled());

        // Double-click the -5 line and make it 10 for 1 round: the two merge.
        fill("10", "1");
        E().lisBonusPenalty->setCurrentRow(0);
        emit E().lisBonusPenalty->itemDoubleClicked(E().lisBonusPenalty->item(0));
        // The edited line no longer says -5 but 10 for 1 round, the same amount as the other
        // entry. Their rounds are added, 3 + 1 = 4, and one entry is left instead of two.
        QCOMPARE(B().combatant(1).BonusPenalty, std::string("10 4,"));
        QCOMPARE(E().lisBonusPenalty->item(0)->text(), QString("+10 (4 rnds)"));
        // Both kinds of effect use the same dialog, so this checks that the result went to the
        // right list.
        QCOMPARE(B().combatant(1).MustParry, std::string());

        E().cmdBPMinus->click();
        QCOMPARE(B().combatant(1).BonusPenalty, std::string());
        QCOMPARE(E().lisBonusPenalty->count(), 0);
        QVERIFY(!E().cmdBPMinus->isEnabled());
    }

    void effectDialogInsistsOnBothTexts() {
        AddCombatants(1);
        QString seen;
        bool stayedOpen = false;
        test::AnswerNextModal([&](QWidget* modal) {
            QCOMPARE(modal->windowTitle(), QString("Must Parry"));
            const QString dir = qEnvironmentVariable("VESK_SCREENSHOT_DIR");
            if (!dir.isEmpty()) modal->grab().save(dir + "/effect-entry.png");
            test::TypeInto(*test::Find<QLineEdit>(modal, "txtBonusPenalty"), "5");
            test::TypeInto(*test::Find<QLineEdit>(modal, "txtNumRounds"), "");
            // Armed from inside the answer to the first dialog, because the message box opens on
            // top of it when OK is clicked. The click returns once the box is closed, and then the
            // dialog must still be there.
            test::AnswerNextMessageBox("OK", &seen);
            QTest::mouseClick(test::Find<QPushButton>(modal, "cmdOK"), Qt::LeftButton);
            stayedOpen = modal->isVisible();
            // Closes the dialog without a result, which ends the wait in the click on the plus
            // button. The 5 already typed must not reach the record.
            QTest::mouseClick(test::Find<QPushButton>(modal, "cmdCancel"), Qt::LeftButton);
        });
        E().cmdMPPlus->click();
        QCOMPARE(seen, QString("You must enter both a bonus/penalty and a number of rounds."));
        QVERIFY(stayedOpen);
        QCOMPARE(B().combatant(1).MustParry, std::string());
    }

    // The check box and the menu entry are two views of one preference. Each is worked in turn,
    // and the other one as well as the stored value must follow. The last part shows that the
    // remaining preferences switch without disturbing it.
    void autoFetchBoxAndMenuAgree() {
        Bar().chkAutoFetch->click();
        QVERIFY(!M().mnuAutofetch->isChecked());
        QVERIFY(!B().Prefs.AutoFetch);
        M().mnuAutofetch->trigger();
        QVERIFY(Bar().chkAutoFetch->isChecked());
        QVERIFY(B().Prefs.AutoFetch);
        M().mnuPrompt->trigger();
        M().mnuAutosave->trigger();
        QVERIFY(!B().Prefs.PromptForLogActions && !B().Prefs.AutoSave);
        QVERIFY(B().Prefs.AutoFetch);
    }

    void rightClickOpensTheMatchingMenu() {
        struct Case {
            QWidget* widget;
            QMenu* menu;
        };
        const Case cases[] = {{E().lisCombatants->viewport(), M().combatant},
                              {Bar().lblPhase, M().battle},
                              {Bar().lblAction, M().actions}};
        for (const Case& c : cases) {
            // A release of the right button is enough for the menu to open. It is waited for, and
            // hidden again afterwards, so that an open popup does not catch the mouse events meant
            // for the next widget.
            QTest::mouseRelease(c.widget, Qt::RightButton, {}, QPoint(5, 5));
            QTRY_VERIFY(c.menu->isVisible());
            c.menu->hide();
        }
    }

    // Every caption and every shown value fits its control, with the longest texts the editor
    // shows (VESK_SCREENSHOT_DIR keeps a picture of it).
    void captionsAndValuesFitTheirControls() {
        AddCombatants(1);
        Combatant& c = B().combatant(1);
        c.Name = "Orc Chieftain of the Black Hand";
        c.CurHp = -100;
        c.OptHp = 999;
        c.Bleed = -99;
        c.Stuns = 99;
        c.Penalty = -100;
        c.NextAction = 9999;
        c.MustParry = "-100 12,";
        c.BonusPenalty = "-100 99,25 1,";
        W().Run(SelectCombatant, 0);
        B().State.Phase = 1250;
        B().State.Acting_Combatant = 1;
        W().screen().Refresh();
        // Written straight into the label after the refresh, which would otherwise put the
        // combatant's real status there. It stands for the longest text the label has to hold.
        E().lblCombStatus->setText("action is at -100");
        QApplication::processEvents();
        const QString dir = qEnvironmentVariable("VESK_SCREENSHOT_DIR");
        if (!dir.isEmpty()) W().grab().save(dir + "/main-window.png");

        for (QLabel* label : W().findChildren<QLabel*>()) {
            // Asks whether the label would be seen within the window, so that labels hidden by
            // their state are passed over: they need not fit a text nobody sees.
            if (label->text().isEmpty() || !label->isVisibleTo(&W())) continue;
            if (label == Bar().lblAction || label == Bar().lblStatus) continue;  // elided on purpose
            QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
                     qPrintable(label->objectName() + " " + label->text()));
        }
        for (QPushButton* button : W().findChildren<QPushButton*>()) {
            if (button->text().isEmpty()) continue;
            QVERIFY2(button->width() >= button->fontMetrics().horizontalAdvance(button->text()) + 4,
                     qPrintable(button->objectName()));
        }
        for (QLineEdit* box : W().findChildren<QLineEdit*>()) {
            // Names and attacks are free text of any length, which the box scrolls; numbers have
            // to be readable whole.
            if (box->text().isEmpty() || box == E().txtName || box == E().txtAttacks) continue;
            const QMargins margins = box->textMargins();
            // Six pixels are allowed for the frame and the inner spacing on top of the box's own
            // margins. A text 40 pixels wide with margins of 2 and 2 needs a box of at least 50.
            QVERIFY2(box->width() >= box->fontMetrics().horizontalAdvance(box->text()) + margins.left() +
                                         margins.right() + 6,
                     qPrintable(box->objectName() + " " + box->text()));
        }
        for (QListWidget* list : {E().lisMustParry, E().lisBonusPenalty}) {
            for (int i = 0; i < list->count(); ++i)
                QVERIFY2(
                    list->viewport()->width() >= list->fontMetrics().horizontalAdvance(list->item(i)->text()),
                    qPrintable(list->item(i)->text()));
        }
    }

    // The window's three frames have bold captions; what they hold keeps its own type, the
    // smaller parry target box included, and the frames inside them are captioned plainly.
    void theFramesCaptionsAreBoldAndNothingInside() {
        AddCombatants(1);
        // The program's default font, used as the measure for the smaller parry target box, so
        // that the test does not depend on the font size of the machine.
        const QFont usual = QApplication::font();
        for (const char* name : {"fraBattle", "fraCombatants", "fraTimeline"})
            QVERIFY2(Find<QGroupBox>(name)->font().bold(), name);
        // A font set on a frame is inherited by what it holds, so bold captions would make the
        // contents bold too unless they are given their own font. These widgets are samples of
        // what sits inside.
        for (QWidget* inside :
             {static_cast<QWidget*>(E().txtName), static_cast<QWidget*>(E().lisCombatants),
              static_cast<QWidget*>(Find<QGroupBox>("fraStatus")), Find<QWidget>("lisTimeline"),
              static_cast<QWidget*>(Bar().cmdTake), static_cast<QWidget*>(E().txtNotes)})
            QVERIFY2(!inside->font().bold(), qPrintable(inside->objectName()));
        QVERIFY(!E().cmbParryAt->font().bold());
        QVERIFY(E().cmbParryAt->font().pointSizeF() < usual.pointSizeF());
        QVERIFY(Bar().lblPhase->font().bold());
        // Nothing in the window is drawn through the slower style-sheet style.
        for (QWidget* widget : W().findChildren<QWidget*>())
            QVERIFY2(widget->styleSheet().isEmpty(), qPrintable(widget->objectName()));
    }

    // Every frame of the window draws its border and caption as the style draws a frame, and
    // again when its state changes.
    void everyFrameLooksAsTheStyleDrawsIt() {
        const auto drawn = [](QWidget& frame) {
            QImage image(frame.size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            // The empty flags leave out the window background and the children, which the default
            // would draw. What remains is the frame's own border and caption.
            frame.render(&image, QPoint(), QRegion(), {});
            return image;
        };
        const QList<QGroupBox*> frames = W().findChildren<QGroupBox*>();
        QVERIFY(frames.size() >= 8);
        for (bool enabled : {true, false}) {
            for (QGroupBox* frame : frames) {
                // Changes the window's own frames and does not set them back; that is fine here
                // because cleanup throws the window away.
                frame->setEnabled(enabled);
                // A plain group box with the same title, font, size and state serves as the model.
                // Comparing with it and not with a stored picture keeps the test independent of
                // style and platform.
                QGroupBox plain(frame->title());
                plain.setFont(frame->font());
                plain.resize(frame->size());
                plain.setEnabled(enabled);
                QVERIFY2(drawn(*frame) == drawn(plain), qPrintable(frame->objectName()));
            }
        }
    }

    // The menu shortcuts work wherever the focus is, the editor's boxes included: a box must
    // neither take them for its own editing keys nor refuse them with a beep. Ctrl+A is the one
    // the boxes keep (below).
    void menuShortcutsReachTheMenusFromEveryBox() {
        AddCombatants(2);
        for (int row : {1, 2}) {
            B().combatant(row).CurHp = 10;
            B().combatant(row).NextAction = 6;
        }
        // Phase 5 with both combatants due at 6 makes a battle under way, in which the three
        // commands tried below are enabled; the shortcut of a disabled action would do nothing.
        B().State.Phase = 5;
        B().Prefs.AutoSave = false;
        W().screen().Refresh();
        QVERIFY(test::Activate(W()));
        struct Case {
            QAction* action;
            QKeySequence keys;
            bool opensDialog;
        };
        const Case cases[] = {{M().mnuDamageReport, QKeySequence("Ctrl+D"), true},
                              {M().mnuEvents, QKeySequence("Ctrl+E"), true},
                              {M().mnuRefresh, QKeySequence("Ctrl+R"), false}};
        for (QWidget* box : std::initializer_list<QWidget*>{E().txtName, E().txtStuns, E().txtDB,
                                                            E().txtNotes, Bar().txtWS}) {
            // A disabled widget cannot take the focus, and txtWS is off as long as nobody is
            // acting, as the state table shows. It is forced on so that it can be tried with the
            // others.
            box->setEnabled(true);
            for (const Case& c : cases) {
                // Offscreen, the window is not reactivated when a dialog closes.
                QVERIFY(test::Activate(W()));
                box->setFocus();
                QTRY_VERIFY(test::HoldsFocus(*box));
                // A new spy for each box and key, so one press must give exactly one trigger: 0
                // means that the box kept the key.
                QSignalSpy spy(c.action, &QAction::triggered);
                // Whatever the command opens is closed again at once.
                if (c.opensDialog)
                    test::AnswerNextModal([](QWidget* modal) {
                        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                            // Rejecting closes a dialog as Cancel does, so the command leaves no
                            // change behind that could upset the next case.
                            dialog->reject();
                        } else {
                            modal->close();
                        }
                    });
                const int beeps = beeps_;
                QTest::keySequence(box, c.keys);
                QVERIFY2(spy.count() == 1, qPrintable(box->objectName() + " " + c.keys.toString()));
                QCOMPARE(beeps_, beeps);
            }
        }
    }

    // In a text box Ctrl+A selects the box's whole text, and what is typed next replaces it;
    // elsewhere it runs Append.
    void ctrlASelectsAllInATextBoxAndAppendsElsewhere() {
        AddCombatants(1);
        B().combatant(1).NextAction = 6;
        B().combatant(1).CurHp = B().combatant(1).OptHp = 20;
        B().State.Phase = 5;
        B().Prefs.AutoSave = false;
        W().screen().Refresh();
        // Runs the clock from 5 to 6, where the one combatant acts. That enables txtWS, which the
        // loop below needs.
        QTest::mouseClick(Bar().cmdRefresh, Qt::LeftButton);
        QVERIFY(Bar().txtWS->isEnabled());
        QVERIFY(M().mnuAppend->isEnabled());
        QSignalSpy append(M().mnuAppend, &QAction::triggered);
        // Should a box let Append through, its dialog is closed again, and the test fails below.
        QTimer closer;
        connect(&closer, &QTimer::timeout, [] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (test::ReadyToAnswer(dialog)) dialog->reject();
        });
        // Polls every 10 milliseconds in place of a single armed answer, since in this part no
        // dialog is expected at all.
        closer.start(10);
        for (QWidget* box : std::initializer_list<QWidget*>{E().txtName, E().txtCurHp, E().txtDelay,
                                                            E().txtNotes, Bar().txtWS}) {
            QVERIFY(test::Activate(W()));
            box->setFocus();
            QTRY_VERIFY(test::HoldsFocus(*box));
            // Makes sure that there is text and that none of it is selected: go to the end, type,
            // go back to the start. Digits are used because the number boxes refuse letters. A
            // selection found afterwards can then come only from Ctrl+A.
            QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
            test::TypeKeys(*box, "12");
            QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
            const int beeps = beeps_;
            QTest::keySequence(box, QKeySequence(QKeySequence::SelectAll));
            QCOMPARE(append.count(), 0);
            QCOMPARE(beeps_, beeps);
            if (auto* line = qobject_cast<QLineEdit*>(box)) {
                QVERIFY2(line->hasSelectedText() && line->selectedText() == line->text(),
                         qPrintable(box->objectName()));
            } else {
                auto* notes = static_cast<QPlainTextEdit*>(box);
                // The two texts can be compared as they are because these notes are a single line;
                // selectedText marks line breaks with another character than toPlainText does.
                QCOMPARE(notes->textCursor().selectedText(), notes->toPlainText());
            }
            // Replaces the whole text if all of it is selected. With the cursor merely at the
            // start, the notes would read "712" instead of "7".
            test::TypeKeys(*box, "7");
            const QString text =
                box == E().txtNotes ? E().txtNotes->toPlainText() : static_cast<QLineEdit*>(box)->text();
            QCOMPARE(text, QString("7"));
        }
        // From here on a dialog is expected, and its title has to be read before it is closed, so
        // the timer must not get there first.
        closer.stop();
        QCOMPARE(B().combatant(1).Name, std::string("7"));
        QCOMPARE(B().combatant(1).Notes, std::string("7"));
        QCOMPARE(B().State.WsText, std::string("7"));

        // From the list and from a button, Ctrl+A opens Append's file dialog.
        for (QWidget* widget : std::initializer_list<QWidget*>{E().lisCombatants, E().cmdNew}) {
            QVERIFY(test::Activate(W()));
            widget->setFocus();
            QTRY_VERIFY(test::HoldsFocus(*widget));
            QString opened;
            test::AnswerNextModal([&opened](QWidget* modal) {
                opened = modal->windowTitle();
                if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
            });
            // Measured afresh for each widget, as the count keeps growing over the two rounds.
            const int before = static_cast<int>(append.count());
            QTest::keySequence(widget, QKeySequence("Ctrl+A"));
            QCOMPARE(append.count(), before + 1);
            QVERIFY2(!opened.isEmpty(), qPrintable(widget->objectName()));
        }
    }

    void battleNewZapsAfterConfirmation() {
        AddCombatants(2);
        // The title is taken from the battle's Caption at a refresh. A title of its own is set
        // first, so that the return to plain "VESK" at the end shows that New has cleared it.
        B().State.Caption = "VESK - battle";
        W().screen().Refresh();
        QCOMPARE(W().windowTitle(), QString("VESK - battle"));
        // Never saved: the question is whether to save it first, and No lets it go.
        QString question;
        test::AnswerNextMessageBox("&No", &question);
        // The question opens while the key is being handled, and the armed No answers it. The
        // battle is then dropped without being saved, and New itself goes off because nothing is
        // left to clear.
        QTest::keyClick(&W(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(
            question,
            QString("The battle has changed since it was last saved. Save it before starting a new battle?"));
        QCOMPARE(B().CombatantCount, std::int16_t{0});
        QVERIFY(ListNames().isEmpty());
        QCOMPARE(ParryNames(), QStringList({"(none)"}));
        QVERIFY(!M().mnuNew->isEnabled());
        QCOMPARE(W().windowTitle(), QString("VESK"));
    }

    // Deleting the first, a middle or the last combatant, then undoing and redoing it: the list,
    // its tooltips and hidden marks and the parry targets name the battle's combatants in order,
    // though only the rows that go or come are taken out or put in.
    void theListAndTheParryTargetsFollowADeleteAndItsUndo() {
        // "Bob" stands here twice on purpose, on both sides of "Cid": rows matched by name alone
        // could mix the two up, above all when the one between them is deleted.
        const QStringList names{"Ann", "Bob", "Cid", "Bob", "Eve"};
        for (int deleted : {0, 2, 4}) {
            // Calls the fixture's own steps by hand, so that each of the three deletions starts
            // from a new window with an empty undo history.
            cleanup();
            init();
            AddCombatants(5);
            for (int row = 1; row <= 5; ++row) B().combatant(row).Name = names[row - 1].toStdString();
            B().combatant(3).HiddenFromPlayers = true;
            W().Run(SelectCombatant, deleted);
            // Compares what is shown with the names expected and the one name that should carry
            // the hidden mark; an empty string means that none should. Being a lambda, it returns
            // to the test after a failed comparison, and the remaining steps still run.
            const auto shows = [this](const QStringList& expected, const QString& hidden) {
                QCOMPARE(ListNames(), expected);
                QCOMPARE(ParryNames(), QStringList{"(none)"} + expected);
                for (int i = 0; i < E().lisCombatants->count(); ++i) {
                    QListWidgetItem* item = E().lisCombatants->item(i);
                    // The icon is the hidden mark: an entry must have one exactly when its text is
                    // the hidden name.
                    QCOMPARE(item->icon().isNull(), item->text() != hidden);
                    QCOMPARE(item->toolTip().startsWith(item->text()), true);
                }
            };
            shows(names, "Cid");
            test::AnswerNextMessageBox("&Yes");
            E().cmdDelete->click();
            QStringList left = names;
            left.removeAt(deleted);
            // Deleting index 2 removes "Cid" and the mark with it, leaving Ann, Bob, Bob, Eve.
            // Deleting index 0 or 4 leaves "Cid" marked, though for index 0 it moves up a row.
            shows(left, deleted == 2 ? QString() : QStringLiteral("Cid"));
            M().mnuEditUndo->trigger();
            // The undo has to bring the combatant back to its old place and the hidden mark back
            // to "Cid", so the full list serves again as the expected one.
            shows(names, "Cid");
            M().mnuEditRedo->trigger();
            shows(left, deleted == 2 ? QString() : QStringLiteral("Cid"));
        }
    }
};

}  // namespace vesk

// Supplies main() with a QApplication, which widgets need, and runs the slots. The .moc file
// included after it holds the meta-object code for the class; it is included here because the
// class with its Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(vesk::MainWindowTest)
#include "MainWindowTest.moc"
