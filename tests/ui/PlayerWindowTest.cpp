// The players' window: on its own, drawing a battle, and as the game master reaches it through
// the main window's menus, its popup on the combatant list, the settings and the side file.
#include "engine/Battle.h"
#include "storage/BattleFile.h"
#include "storage/HiddenMarks.h"
#include "ui/BattleBar.h"
#include "ui/CombatantEditor.h"
#include "ui/ElidedLabel.h"
#include "ui/FittingLabel.h"
#include "ui/MainMenus.h"
#include "ui/MainWindow.h"
#include "ui/Mirror.h"
#include "ui/PlayerWindow.h"
#include "ui/QtSettingsStore.h"
#include "ui/TimelinePanel.h"
#include "ui/support/DialogAnswers.h"
#include "ui/support/EventCount.h"
#include "ui/support/Files.h"
#include "ui/support/Menus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QTreeView>

#include <cstdlib>
#include <functional>
#include <memory>

namespace vesk {

using test::ClickMenuEntry;
using test::Find;

// Runs the players' window under Qt Test in two ways: inside a MainWindow driven by real clicks,
// keys and dialogs, and alone over a Battle that a test changes directly. Qt Test calls the
// private slots as tests, with init and cleanup around each one, so a test starts with an empty
// battle, its own settings file and its own folder. The tests stage a battle, bring the window up,
// then read its child widgets by object name to compare texts, places or pixels. Over a bare
// Battle, a change shows after Refresh, so edits come first and Refresh second.
class PlayerWindowTest : public QObject {
    Q_OBJECT

private:
    // Declared in the order of dependence: the settings file lies in the folder, and the window
    // writes to the settings. Members are destroyed in reverse order, so the window goes first and
    // the folder last, the same order cleanup follows.
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<QtSettingsStore> settings_;
    std::unique_ptr<MainWindow> window_;

    // These three accessors reach through window_, so what they return belongs to the current main
    // window. NewWindow replaces that window; a reference or pointer taken before it must be
    // fetched again afterwards.
    MainWindow& W() { return *window_; }
    Battle& B() { return window_->battle(); }
    MainMenus& M() { return window_->menus(); }

    // A running battle whose secrets are easy to spot: the hidden combatant's name and numbers and
    // the event's text appear nowhere else. The hidden combatant acts.
    static void AddSecretive(Battle& battle) {
        // Phase 112 lies in round 3, since 112 / 50 = 2 and rounds count from 1. With the last
        // upkeep at 100 the next one falls at 150, which is why the tests expect "Upkeep" and 150
        // at the end of the order.
        battle.State.Phase = 112;
        battle.State.Last_Bleeding_Phase = 100;
        // Combatants are numbered from 1, so the count is raised first and the new count is the
        // index. The returned reference lets the caller set the fields that only some combatants
        // need.
        auto add = [&](const char* name, int next, int hp) -> Combatant& {
            Combatant& c = battle.combatant(++battle.CombatantCount);
            c.Name = name;
            c.NextAction = static_cast<std::int16_t>(next);
            c.CurHp = static_cast<std::int16_t>(hp);
            c.OptHp = 40;
            return c;
        };
        add("Grûk", 125, 40);
        // The next action equals the current phase, 112, so this number cannot serve as a secret
        // while the phase is shown. The tests look for 31 and 9876 instead, or first change the
        // action to 117.
        Combatant& hidden = add("Zarathustrine", 112, 31);
        hidden.HiddenFromPlayers = true;
        hidden.OptHp = 9876;
        hidden.Attacks = "Poisoned dagger";
        hidden.Notes = "Secretly the duke";
        Combatant& orc = add("Orc", 130, 9);
        orc.Stuns = 1;
        orc.MustParry = "-20 2,";
        // The event's phase, 121, lies between now and Grûk's 125. Once events are shown to the
        // players it must therefore come first in the order, and until then 121 must not appear
        // anywhere.
        battle.event(++battle.EventCount) = BattleEvent{121, "Ambush from the reeds"};
        battle.State.Acting_Combatant = 2;
    }
    static Battle Secretive() {
        Battle battle;
        AddSecretive(battle);
        return battle;
    }
    // The same battle in the main window, under the preferences the window has set.
    void StageSecretiveBattle() {
        // The window's own battle is filled in place, not replaced, so the preferences already
        // loaded into it stay. Refresh is needed because the battle was changed without going
        // through the window's controls.
        AddSecretive(B());
        W().screen().Refresh();
    }

    // A battle for a projector: fourteen combatants, some marked, one long name, a long event due.
    static Battle Crowded(const std::string& event) {
        Battle battle;
        battle.State.Phase = 120;
        battle.State.Last_Bleeding_Phase = 100;
        const char* names[] = {"Grûk",     "Orc",
                               "Tomas",    "Brother Aldric of the Silver Vale",
                               "Wolf 1",   "Wolf 2",
                               "Wolf 3",   "Mira",
                               "Kesh",     "Goblin archer",
                               "Troll",    "Sable",
                               "Old Bert", "Imp"};
        for (const char* name : names) {
            Combatant& c = battle.combatant(++battle.CombatantCount);
            c.Name = name;
            // The count is already raised here, so the first combatant acts at 125, the second at
            // 129 and the fourteenth at 177: distinct phases, in the order of the names.
            c.NextAction = static_cast<std::int16_t>(121 + 4 * battle.CombatantCount);
            c.OptHp = 40;
            // Hits fall by 3 from row to row, from 39 for the first down to 0 for the fourteenth,
            // so the list holds several different condition words.
            c.CurHp = static_cast<std::int16_t>(42 - 3 * battle.CombatantCount);
        }
        // Combatants 2, 3 and 4 carry marks, one of them both marks, one only the parry and one
        // only the stun. The fourth also has the longest name, so a mark is checked after a wide
        // name too. Tests that count marked rows rely on these three.
        battle.combatant(2).Stuns = 1;
        battle.combatant(2).MustParry = "-20 2,";
        battle.combatant(3).MustParry = "-10 1,";
        battle.combatant(4).Stuns = 1;
        // The event is due at 120, the current phase, and no combatant acts. With events shown to
        // the players, its text is what stands in the large line "lblNow".
        battle.event(++battle.EventCount) = BattleEvent{120, event};
        battle.Prefs.ShowEventsToPlayers = true;
        battle.State.Acting_Combatant = -1;
        return battle;
    }

    // Goes through the menu bar as a user would. Returns null when the entry cannot be clicked or
    // no window came of it, so callers check the result before use. Waiting for exposure lets
    // later checks of place and visibility see a window that is really on the screen.
    PlayerWindow* OpenByMenu() {
        if (!ClickMenuEntry(*W().menuBar(), *M().view, *M().mnuViewPlayers)) return nullptr;
        PlayerWindow* players = W().playerWindow();
        if (players != nullptr) (void)QTest::qWaitForWindowExposed(players);
        return players;
    }

    // Every text a widget of the window carries, with the labels allowed to show numbers apart.
    static QStringList Texts(QWidget& window, QStringList* numbered = nullptr) {
        // The window itself is added by hand because findChildren returns its descendants but not
        // the window. Tooltips, accessibility texts and status tips count as well as visible text,
        // since a hidden name could reach the players through any of them.
        QStringList texts{window.windowTitle(), window.toolTip(), window.accessibleName()};
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            QStringList own{widget->toolTip(),        widget->windowTitle(),
                            widget->accessibleName(), widget->accessibleDescription(),
                            widget->statusTip(),      widget->whatsThis()};
            if (auto* label = qobject_cast<QLabel*>(widget)) own << label->text();
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) own << button->text();
            // The round line and the phase column show numbers by design, so their texts go to a
            // separate list if the caller passes one. Without it they join the rest, and a search
            // then covers the whole window.
            const bool phases = widget->objectName() == "lblRound" || widget->objectName() == "lblNextPhase";
            (phases && numbered != nullptr ? *numbered : texts) << own;
        }
        return texts;
    }

    // Gathers the non-empty texts of the labels that share one object name, in the order
    // findChildren yields them. Unused rows keep their labels with empty text, so skipping those
    // leaves the rows a player sees, and tests can compare them with an ordered list.
    static QStringList Shown(PlayerWindow& players, const char* name) {
        QStringList texts;
        for (QLabel* label : players.findChildren<QLabel*>(name))
            if (!label->text().isEmpty()) texts << label->text();
        return texts;
    }

    // Stands for a restart of the program on the same settings. The new window is built first, the
    // assignment then destroys the former one, and only after that are the settings read, so
    // whatever the former window saved is there for the new one.
    void NewWindow() {
        window_ = std::make_unique<MainWindow>();
        W().UseSettings(*settings_);
        W().show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

private slots:
    // Runs once before the first test. Qt's test mode points the standard paths to test locations,
    // so the tests do not touch the user's own files there.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Runs before each test and each data row. The folder must exist before the settings file gets
    // its path in it, and the settings before NewWindow hands them to the window.
    void init() {
        folder_ = std::make_unique<QTemporaryDir>();
        settings_ = std::make_unique<QtSettingsStore>(folder_->filePath("settings.ini"));
        NewWindow();
    }

    // Runs after each test, failed ones included. The window goes first because it still uses the
    // settings, and the folder last because QTemporaryDir deletes the directory with what is in
    // it.
    void cleanup() {
        window_.reset();
        settings_.reset();
        folder_.reset();
    }

    // Searches the window's texts for the secrets while the hidden combatant acts, then checks
    // what is shown in their place, and last ticks the event preference to see that this reveals
    // the event alone.
    void noHiddenNameNumberOrEventReachesAnyWidget() {
        StageSecretiveBattle();
        PlayerWindow* players = OpenByMenu();
        QVERIFY(players != nullptr);
        QVERIFY(players->isVisible());
        QVERIFY(players->isWindow());

        // The numbers are chosen so that legitimate ones do not contain them: the window shows 3,
        // 112, 125, 130 and 150, and neither "31" nor "121" is part of these. A new number in the
        // staged battle must keep that true, as contains matches substrings.
        const QStringList secrets{"Zarathustrine", "9876", "31", "Poisoned", "Secretly", "Ambush", "121"};
        QStringList numbered;
        const QString all = Texts(*players, &numbered).join('\n');
        for (const QString& secret : secrets) QVERIFY2(!all.contains(secret), qPrintable(secret + " shown"));
        // The one number a widget may carry outside the phases is the name of the key F11.
        QVERIFY2(!QString(all).remove("F11").contains(QRegularExpression("[0-9]")), qPrintable(all));
        for (const QString& secret : secrets)
            QVERIFY2(!numbered.join('\n').contains(secret), qPrintable(secret + " shown"));

        QCOMPARE(Find<QLabel>(players, "lblNow")->text(), QStringLiteral("Someone acts"));
        // Round 3 follows from 112 / 50 = 2, plus 1.
        QCOMPARE(Find<QLabel>(players, "lblRound")->text(), QString::fromUtf8("Round 3 \u00B7 Phase 112"));
        // The hidden actor's place is kept, the rest of the order is shown as it stands.
        QCOMPARE(Shown(*players, "lblNextName"), (QStringList{"Grûk", "Orc", "Upkeep"}));
        QCOMPARE(Shown(*players, "lblNextPhase"), (QStringList{"125", "130", "150"}));
        const QString orcsMarks = QString::fromUtf8("\u2605 \u2694");
        // Shown drops empty labels and so cannot tell which row a mark stands in. Checking that
        // Grûk's label is empty pins the one pair of marks to the Orc's row.
        QCOMPARE(Find<QLabel>(players, "lblNextMarks")->text(), QString());  // Grûk's
        QCOMPARE(Shown(*players, "lblNextMarks"), QStringList{orcsMarks});
        QCOMPARE(Shown(*players, "lblCombatantName"), (QStringList{"Grûk", "Orc"}));
        QCOMPARE(Shown(*players, "lblMarks"), QStringList{orcsMarks});
        QVERIFY(Find<QLabel>(players, "lblLegend")->isVisible());
        QCOMPARE(Find<QLabel>(players, "lblLegend")->text(),
                 QString::fromUtf8("\u2605 stunned     \u2694 must parry"));

        // Ticking the preference shows the event, and nothing else that was hidden.
        QVERIFY(!M().mnuShowEvents->isChecked());
        // No Refresh follows the click: choosing the entry must itself bring the change to the
        // battle's preferences and to the open players' window.
        QVERIFY(ClickMenuEntry(*W().menuBar(), *M().preferences, *M().mnuShowEvents));
        QVERIFY(M().mnuShowEvents->isChecked());
        QVERIFY(B().Prefs.ShowEventsToPlayers);
        const QString withEvents = Texts(*players).join('\n');
        QVERIFY(withEvents.contains("Ambush from the reeds"));
        QVERIFY(!withEvents.contains("Zarathustrine"));
        // The event at 121 now heads the order, before Grûk at 125. The hidden actor's 112 still
        // has no row.
        QCOMPARE(Shown(*players, "lblNextPhase"), (QStringList{"121", "125", "130", "150"}));
    }

    // What the players see is chosen in the Preferences menu and kept in the settings; a window
    // that reads the settings shows the choices at once, in its menu and in the players' window.
    void whatThePlayersSeeIsChosenInThePreferencesAndKept() {
        StageSecretiveBattle();
        PlayerWindow* players = OpenByMenu();
        QVERIFY(players != nullptr);
        QVERIFY(M().mnuShowPhases->isChecked());
        QCOMPARE(M().mnuShowPhases->text(), QStringLiteral("Show p&hases to players"));
        QCOMPARE(Shown(*players, "lblNextPhase"), (QStringList{"125", "130", "150"}));

        // Unticking takes the numbers away in two places: the phase labels of the order become
        // empty while the names stay, and the round line shrinks from "Round 3 · Phase 112" to
        // "Round 3".
        QVERIFY(ClickMenuEntry(*W().menuBar(), *M().preferences, *M().mnuShowPhases));
        QVERIFY(!M().mnuShowPhases->isChecked());
        QVERIFY(!B().Prefs.ShowPhasesToPlayers);
        QCOMPARE(Shown(*players, "lblNextName"), (QStringList{"Grûk", "Orc", "Upkeep"}));
        QCOMPARE(Shown(*players, "lblNextPhase"), QStringList());
        // Without phases the names stand at the left edge of their list.
        QLabel* first = players->findChildren<QLabel*>("lblNextName").front();
        // The names move when the layout is next worked out in the event loop, so the check is
        // repeated until it holds or times out.
        QTRY_COMPARE(first->mapTo(players, QPoint()).x(), Find<QLabel>(players, "lblNextHeading")->x());
        QCOMPARE(Find<QLabel>(players, "lblRound")->text(), QStringLiteral("Round 3"));
        QVERIFY(ClickMenuEntry(*W().menuBar(), *M().preferences, *M().mnuShowEvents));
        QCOMPARE(Shown(*players, "lblNextName"),
                 (QStringList{"Ambush from the reeds", "Grûk", "Orc", "Upkeep"}));
        // Showing events adds a row to the order, yet its phase, 121, must stay away as long as
        // phases are switched off. The two preferences work independently.
        QCOMPARE(Shown(*players, "lblNextPhase"), QStringList());
        QCOMPARE(settings_->GetSetting("Players", "ShowPhases", ""), std::string("0"));
        QCOMPARE(settings_->GetSetting("Players", "ShowEvents", ""), std::string("1"));

        // A second window on the same settings file must start with both choices, in the menu
        // ticks and in the battle's preferences alike. Ticking the phases again then checks that
        // the new window writes its choices back too.
        NewWindow();
        QVERIFY(M().mnuShowEvents->isChecked());
        QVERIFY(!M().mnuShowPhases->isChecked());
        QVERIFY(B().Prefs.ShowEventsToPlayers);
        QVERIFY(!B().Prefs.ShowPhasesToPlayers);
        QVERIFY(ClickMenuEntry(*W().menuBar(), *M().preferences, *M().mnuShowPhases));
        QVERIFY(B().Prefs.ShowPhasesToPlayers);
        QCOMPARE(settings_->GetSetting("Players", "ShowPhases", ""), std::string("1"));
    }

    void roundsAndConditionBandsShowThroughTheWindow() {
        struct Case {
            int curHp;
            int optHp;
            const char* word;
        };
        // The bands with an optimum of 40: 40 and above is unhurt, 21 to 39 hurt, 11 to 20 badly
        // hurt, 1 to 10 near death, 0 and below out. The values sit on both sides of each limit,
        // so exactly half (20) and exactly a quarter (10) belong to the worse band.
        const Case cases[] = {{40, 40, "Unhurt"},     {45, 40, "Unhurt"},     {39, 40, "Hurt"},
                              {21, 40, "Hurt"},       {20, 40, "Badly hurt"}, {11, 40, "Badly hurt"},
                              {10, 40, "Near death"}, {1, 40, "Near death"},  {0, 40, "Out"},
                              {-7, 40, "Out"}};
        QStringList expected;
        for (const Case& c : cases) {
            Combatant& x = B().combatant(++B().CombatantCount);
            // Built after the count was raised, so the names run from "Fighter B" to "Fighter K".
            x.Name = "Fighter " + std::string(1, static_cast<char>('A' + B().CombatantCount));
            x.CurHp = static_cast<std::int16_t>(c.curHp);
            x.OptHp = static_cast<std::int16_t>(c.optHp);
            // The same phase for everyone, later than any phase set in this test, so the rows stay
            // in the order they were added and match the expected words one by one.
            x.NextAction = 200;
            expected << c.word;
        }
        B().State.Last_Bleeding_Phase = -1;
        B().State.Phase = 49;
        W().screen().Refresh();
        PlayerWindow* players = OpenByMenu();
        QVERIFY(players != nullptr);
        QCOMPARE(Shown(*players, "lblCondition"), expected);

        struct RoundCase {
            int phase;
            const char* text;
        };
        // Without an upkeep acting, a round covers fifty phases from a multiple of 50: 49 / 50 = 0
        // gives round 1, 50 / 50 = 1 gives round 2. The upkeep itself is counted differently, as
        // the next test shows.
        for (const RoundCase r :
             {RoundCase{0, "Round 1 \u00B7 Phase 0"}, RoundCase{49, "Round 1 \u00B7 Phase 49"},
              RoundCase{50, "Round 2 \u00B7 Phase 50"}, RoundCase{99, "Round 2 \u00B7 Phase 99"},
              RoundCase{100, "Round 3 \u00B7 Phase 100"}}) {
            B().State.Phase = r.phase;
            W().screen().Refresh();
            QCOMPARE(Find<QLabel>(players, "lblRound")->text(), QString::fromUtf8(r.text));
        }
    }

    // The players' window, the timeline and the battle bar show one state: the upkeep at 50 ends
    // round 1, and deleting the only combatant while it acts leaves no battle in any of them.
    void theUpkeepEndsItsRoundAndADeletedActorLeavesNoBattle() {
        QTest::mouseClick(W().editor().cmdNew, Qt::LeftButton);
        test::TypeInto(*W().editor().txtName, QStringLiteral("Lonely"));
        // Set directly in the battle: from phase 45 the next things due are the upkeep at 50 and
        // then Lonely at 70, which gives the two clicks below a known result.
        B().combatant(1).NextAction = 70;
        B().combatant(1).CurHp = B().combatant(1).OptHp = 12;
        B().Prefs.AutoSave = false;
        B().State.Phase = 45;
        B().State.Acting_Combatant = 1;
        B().State.ActionText = "Lonely";
        W().screen().Refresh();
        PlayerWindow* players = OpenByMenu();
        QVERIFY(players != nullptr);
        auto* round = Find<QLabel>(players, "lblRound");
        auto* now = Find<QLabel>(players, "lblNow");
        QAbstractItemModel& timeline = *Find<QTreeView>(&W().timeline(), "lisTimeline")->model();
        BattleBar& bar = W().battleBar();

        // Each click on this button moves the battle on to the next thing due. The first reaches
        // the upkeep at 50, still shown as round 1 because the upkeep closes the round it ends;
        // the second reaches Lonely at 70, and 70 / 50 = 1 makes that round 2.
        QTest::mouseClick(bar.cmdRefresh, Qt::LeftButton);
        QCOMPARE(bar.lblAction->text(), QStringLiteral("Upkeep Phase"));
        QCOMPARE(round->text(), QString::fromUtf8("Round 1 \u00B7 Phase 50"));
        QCOMPARE(now->text(), QStringLiteral("Upkeep"));
        QTest::mouseClick(bar.cmdRefresh, Qt::LeftButton);
        QCOMPARE(round->text(), QString::fromUtf8("Round 2 \u00B7 Phase 70"));
        QCOMPARE(now->text(), QStringLiteral("Lonely"));

        QStringList problems;
        // The answer is arranged before the click, since the question comes up while the click is
        // being handled. Anything that goes wrong with it is noted in problems, which is checked
        // afterwards.
        test::AnswerMessage("&Yes", problems);
        QTest::mouseClick(W().editor().cmdDelete, Qt::LeftButton);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        QCOMPARE(B().CombatantCount, 0);
        QCOMPARE(bar.lblPhase->text(), QStringLiteral("none"));
        QCOMPARE(bar.lblAction->text(), QString());
        QCOMPARE(timeline.rowCount(), 0);
        QCOMPARE(round->text(), QStringLiteral("No battle"));
        QCOMPARE(now->text(), QString());
    }

    // Closing the players' window keeps its place, size and full screen for the next run and
    // leaves the battle as it was.
    void placeSizeAndFullScreenOutliveTheWindow() {
        StageSecretiveBattle();
        PlayerWindow* players = OpenByMenu();
        QVERIFY(players != nullptr);
        const QRect frame(40, 30, 640, 420);
        players->setGeometry(frame);
        // The window system may apply a new geometry with a delay, so the test waits for it.
        // Closing earlier could save another frame than the one expected later.
        QTRY_COMPARE(players->geometry(), frame);
        // The file text and the log are kept from before the close, so that a change to the battle
        // made by closing the window would show up as a difference.
        const std::string before = BattleFileText(B());
        const std::string log = B().State.LogText.Text();
        players->close();
        QVERIFY(!players->isVisible());
        QVERIFY(BattleFileText(B()) == before);
        QVERIFY(B().State.LogText.Text() == log);

        NewWindow();
        players = OpenByMenu();
        QVERIFY(players != nullptr);
        QCOMPARE(players->geometry(), frame);
        QVERIFY(!players->isFullScreen());

        // The second part closes the window while it is full screen. The next run must open it
        // full screen again and still know the frame from before: leaving with F11 has to bring
        // back 640 by 420 at 40,30, not the size of the screen.
        QTest::keyClick(players, Qt::Key_F11);
        QTRY_VERIFY(players->isFullScreen());
        QVERIFY(Find<QAbstractButton>(players, "cmdLeaveFullScreen")->isVisible());
        players->close();

        NewWindow();
        players = OpenByMenu();
        QVERIFY(players != nullptr);
        QTRY_VERIFY(players->isFullScreen());
        QTest::keyClick(players, Qt::Key_F11);
        QTRY_VERIFY(!players->isFullScreen());
        QTRY_COMPARE(players->geometry(), frame);
    }

    // Left with the players' window open, the program opens it again at the next start.
    void theWindowOpenAtExitOpensAgainAtTheStart() {
        QVERIFY(OpenByMenu() != nullptr);
        QVERIFY(W().close());
        // Nobody opens the menu here; the players' window must come up from the settings alone. In
        // the second half it is closed before the main window, and then the new main window does
        // not even create it.
        NewWindow();
        QVERIFY(W().playerWindow() != nullptr);
        QTRY_VERIFY(W().playerWindow()->isVisible());

        W().playerWindow()->close();
        QVERIFY(W().close());
        NewWindow();
        QVERIFY(W().playerWindow() == nullptr);
    }

    void badSettingsOpenTheWindowOnAScreen() {
        // These must be saved before NewWindow, because the window made in init has already read
        // its settings. The values fail in different ways: an unknown screen, text where a number
        // belongs, a negative width, a height beyond the screen and an unknown full-screen word.
        // Only "Top" is usable.
        settings_->SaveSetting("Players", "Screen", "a projector long gone");
        settings_->SaveSetting("Players", "Left", "far away");
        settings_->SaveSetting("Players", "Top", "20");
        settings_->SaveSetting("Players", "Width", "-5");
        settings_->SaveSetting("Players", "Height", "99999");
        settings_->SaveSetting("Players", "FullScreen", "sometimes");
        NewWindow();
        PlayerWindow* players = OpenByMenu();
        QVERIFY(players != nullptr);
        QVERIFY(!players->isFullScreen());
        const QRect screen = players->screen()->availableGeometry();
        // The whole frame must lie in the usable area of its screen, not just a corner of it. The
        // failure message gives place and size, since the screen differs from machine to machine.
        QVERIFY2(screen.contains(players->geometry()), qPrintable(QString("%1,%2 %3x%4")
                                                                      .arg(players->x())
                                                                      .arg(players->y())
                                                                      .arg(players->width())
                                                                      .arg(players->height())));
        // Being inside the screen would also hold for a window of a few pixels, so a lower limit
        // of 200 by 150 is checked as well.
        QVERIFY(players->width() >= 200 && players->height() >= 150);
    }

    // Right-click and the keyboard's popup keys alike; the mark shows beside the bare name and
    // follows the battle through Save As and Open.
    void hideFromPlayersThroughThePopupFollowsTheBattleFile() {
        QVERIFY(!M().mnuHideFromPlayers->isEnabled());  // nobody to hide yet
        // Makes combatants 1 to 3, which stand in list rows 0 to 2. The list and SelectedIndex
        // count from 0, the battle from 1, so Zed is row 1 and combatant 2.
        for (const char* name : {"Grûk", "Zed", "Orc"}) {
            QTest::mouseClick(W().editor().cmdNew, Qt::LeftButton);
            test::TypeInto(*W().editor().txtName, QString::fromUtf8(name));
        }
        PlayerWindow* players = OpenByMenu();
        QVERIFY(players != nullptr);
        QListWidget& list = *W().editor().lisCombatants;
        QMenu& popup = *M().combatant;
        QAction& hide = *M().mnuHideFromPlayers;

        // Presses and releases at the middle of the row, on the viewport because that is the
        // widget holding the rows. Returns whether the popup appeared within three seconds, so the
        // caller can verify it.
        auto rightClick = [&](int row) {
            const QPoint at = list.visualItemRect(list.item(row)).center();
            QTest::mousePress(list.viewport(), Qt::RightButton, {}, at);
            QTest::mouseRelease(list.viewport(), Qt::RightButton, {}, at);
            return QTest::qWaitFor([&] { return popup.isVisible(); }, 3000);
        };
        // Clicks the entry where the open popup draws it, so the popup must be visible first.
        // Returns whether the popup closed again.
        auto clickHide = [&] {
            QTest::mouseClick(&popup, Qt::LeftButton, {}, popup.actionGeometry(&hide).center());
            return QTest::qWaitFor([&] { return !popup.isVisible(); }, 3000);
        };
        // A row counts as marked when icon, italic type and tooltip all agree. The tooltip is
        // compared with the row's own text plus a second line, so the text itself must stay the
        // bare name.
        auto marked = [&](int row) {
            QListWidgetItem* item = list.item(row);
            return !item->icon().isNull() && item->font().italic() &&
                   item->toolTip() == item->text() + "\nHidden from players";
        };

        QVERIFY(rightClick(1));
        QVERIFY(!hide.isChecked());
        QVERIFY(clickHide());
        QVERIFY(B().combatant(2).HiddenFromPlayers);
        QCOMPARE(list.item(1)->text(), QString("Zed"));
        QVERIFY(marked(1));
        QVERIFY(!marked(0) && !marked(2));
        QVERIFY(!Texts(*players).join('\n').contains("Zed"));

        // The keyboard: to Orc with the arrow key, then Shift+F10 and the entry's letter; the menu key too.
        list.setFocus();
        // The right click had moved the selection to Zed in row 1, so one step down lands on the
        // Orc in row 2.
        QTest::keyClick(&list, Qt::Key_Down);
        QCOMPARE(B().State.SelectedIndex, 2);
        QTest::keyClick(&list, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(popup.isVisible());
        QTest::keyClick(&popup, Qt::Key_H);
        QTRY_VERIFY(!popup.isVisible());
        QVERIFY(B().combatant(3).HiddenFromPlayers);
        QVERIFY(marked(2));
        // Back to Zed, who is already hidden: the entry must open ticked, and choosing it again
        // must take the mark away. After this the Orc alone is hidden, which is the state that
        // gets saved.
        QTest::keyClick(&list, Qt::Key_Up);
        QTest::keyClick(&list, Qt::Key_Menu);
        QTRY_VERIFY(popup.isVisible());
        QVERIFY(hide.isChecked());
        QTest::keyClick(&popup, Qt::Key_H);
        QTRY_VERIFY(!popup.isVisible());
        QVERIFY(!B().combatant(2).HiddenFromPlayers);
        QVERIFY(!marked(1));
        QVERIFY(Texts(*players).join('\n').contains("Zed"));
        QVERIFY(!Texts(*players).join('\n').contains("Orc"));

        QStringList problems;
        const QString path = folder_->filePath("ambush.txt");
        test::AnswerFileDialog(path, problems);
        QVERIFY(ClickMenuEntry(*W().menuBar(), *M().battle, *M().mnuSaveAs));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        // The marks go to a side file named after the battle file with ".players" added. It holds
        // a heading and then the hidden names, one to a line with CR LF, while the battle file
        // itself gains no word of them.
        QCOMPARE(test::Contents(path + ".players"), QByteArray::fromStdString(HiddenMarksText(B())));
        QVERIFY(test::Contents(path + ".players").startsWith("VESK - hidden from players\r\nOrc\r\n"));
        QVERIFY(!test::Contents(path).contains("hidden"));

        // The new window starts with an empty battle, so the mark found on the Orc after opening
        // can only come from the files. The list is fetched anew, as the former one went with its
        // window.
        NewWindow();
        test::AnswerFileDialog(path, problems);
        QVERIFY(ClickMenuEntry(*W().menuBar(), *M().battle, *M().mnuOpen));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        QCOMPARE(B().CombatantCount, 3);
        QVERIFY(!B().combatant(2).HiddenFromPlayers);
        QVERIFY(B().combatant(3).HiddenFromPlayers);
        QListWidget& reopened = *W().editor().lisCombatants;
        QVERIFY(reopened.item(0)->icon().isNull());
        QCOMPARE(reopened.item(2)->toolTip(), reopened.item(2)->text() + "\nHidden from players");
    }

    // A long name cut in the players' window shows whole in a tooltip; once the game master hides
    // that combatant, the tooltip goes with the name. Any key or click closes a tooltip by itself,
    // so the entry is chosen here without one: the window must not count on it.
    void aTooltipWithAHiddenNameGoesAtOnce() {
        const QString name =
            QStringLiteral("Brother Aldric of the Silver Vale, Warden of the Northern Fens and the Gate");
        for (const QString& each : {QStringLiteral("Grûk"), name}) {
            QTest::mouseClick(W().editor().cmdNew, Qt::LeftButton);
            test::TypeInto(*W().editor().txtName, each);
        }
        // The combatant added last is the selected one: index 1, that is combatant 2 with the long
        // name. The hide entry further down acts on this selection.
        QCOMPARE(B().State.SelectedIndex, 1);
        PlayerWindow* players = OpenByMenu();
        QVERIFY(players != nullptr);
        // Narrow enough that the long name has to be cut. The label's text() stays the full name,
        // by which it is found, while ShownText() is the shortened form; the difference proves
        // that there is something for a tooltip to show.
        players->resize(640, 420);
        QTRY_COMPARE(players->size(), QSize(640, 420));
        QLabel* shown = nullptr;
        for (QLabel* label : players->findChildren<QLabel*>("lblCombatantName"))
            if (label->text() == name) shown = label;
        QVERIFY(shown != nullptr);
        QVERIFY(static_cast<ElidedLabel*>(shown)->ShownText() != name);

        // The tooltip a mouse resting on the name asks for.
        const QPoint middle = shown->rect().center();
        // Sent straight to the label, so the test needs no real mouse and no waiting for the hover
        // delay. The event carries the point both in the label's and in screen coordinates.
        QHelpEvent rest(QEvent::ToolTip, middle, shown->mapToGlobal(middle));
        QApplication::sendEvent(shown, &rest);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), name);

        M().mnuHideFromPlayers->trigger();
        QVERIFY(B().combatant(2).HiddenFromPlayers);
        // The label object stays and merely loses its text, so the pointer taken before hiding is
        // still good here.
        QVERIFY(shown->text().isEmpty());
        // It fades within a moment, long before a tooltip's own ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!QToolTip::isVisible(), 2000);
    }

    // Closing hides the window without deleting it: the menu brings back the same object. Choosing
    // the entry while it is open must not make a second one either.
    void openingAgainRaisesTheSameWindow() {
        PlayerWindow* first = OpenByMenu();
        QVERIFY(first != nullptr);
        first->close();
        QCOMPARE(OpenByMenu(), first);
        QVERIFY(first->isVisible());
        QCOMPARE(OpenByMenu(), first);
    }

    // The window on its own, whoever acts: neither the hidden combatant's name nor its numbers nor
    // a hidden event reach a widget.
    void noHiddenNameNumberOrEventReachesAnyWidgetWhoeverActs() {
        Battle battle = Secretive();
        // The staged 112 is also the current phase and is rightly on show, so it could not betray
        // a leak.
        battle.combatant(2).NextAction = 117;  // a number seen nowhere else
        // The window reads the battle it was given at each Refresh, so the battle is declared
        // first and outlives it.
        PlayerWindow window(battle);
        window.show();
        const QStringList secrets{"Zarathustrine", "117", "9876", "31", "Poisoned", "Secretly", "Ambush"};
        // Covers the visible combatants, the hidden one, and the two values that stand for no
        // combatant, -1 and 0.
        for (int acting : {1, 2, 3, -1, 0}) {
            battle.State.Acting_Combatant = acting;
            window.Refresh();
            const QString all = Texts(window).join('\n');
            for (const QString& secret : secrets)
                QVERIFY2(!all.contains(secret), qPrintable(secret + " shown"));
            // Guards against an empty pass: a window that showed nothing at all would also contain
            // no secret.
            QVERIFY(all.contains("Orc"));
        }
        battle.State.Acting_Combatant = 2;
        window.Refresh();
        QCOMPARE(test::Find<QLabel>(&window, "lblNow")->text(), QStringLiteral("Someone acts"));
        // Events only when the game master shows them.
        battle.Prefs.ShowEventsToPlayers = true;
        window.Refresh();
        QVERIFY(Texts(window).join('\n').contains("Ambush"));
        QVERIFY(!Texts(window).join('\n').contains("Zarathustrine"));
    }

    // Reads the lines and condition words from a window used alone, first with Grûk acting and
    // then during an upkeep.
    void showsRoundPhaseAndConditionWords() {
        Battle battle = Secretive();
        battle.State.Acting_Combatant = 1;
        PlayerWindow window(battle);
        window.show();
        QCOMPARE(test::Find<QLabel>(&window, "lblRound")->text(),
                 QString::fromUtf8("Round 3 \u00B7 Phase 112"));
        QCOMPARE(test::Find<QLabel>(&window, "lblNow")->text(), QStringLiteral("Grûk"));
        QStringList conditions;
        for (QLabel* label : window.findChildren<QLabel*>("lblCondition"))
            if (!label->text().isEmpty()) conditions << label->text();
        // Grûk has 40 of 40 and is unhurt; the Orc has 9 of 40, under the quarter at 10, and is
        // near death. The hidden combatant has no row, so there are two words and not three.
        QCOMPARE(conditions, (QStringList{"Unhurt", "Near death"}));
        // The upkeep at 150 still belongs to round 3, though 150 / 50 + 1 would give 4: with no
        // combatant acting and the upkeep as the action, the phase counts to the round it ends.
        battle.State.Phase = 150;
        battle.State.Acting_Combatant = 0;
        battle.State.ActionText = "Upkeep Phase";
        window.Refresh();
        QCOMPARE(test::Find<QLabel>(&window, "lblRound")->text(),
                 QString::fromUtf8("Round 3 \u00B7 Phase 150"));
        QCOMPARE(test::Find<QLabel>(&window, "lblNow")->text(), QStringLiteral("Upkeep"));
    }

    // Each condition in its own colour, the marks in amber and the names in white on black, as a
    // condition changes back and forth.
    void conditionsMarksAndNamesAreDrawnInTheirColours() {
        Battle battle = Secretive();
        PlayerWindow window(battle);
        window.resize(1280, 720);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Whether some pixels of the label as drawn in the window have the colour (the inside of a
        // stroke), on black.
        auto drawn = [&window](QWidget& label, const QColor& colour) {
            const QImage image = window.grab(QRect(label.mapTo(&window, QPoint()), label.size())).toImage();
            bool found = false;
            for (int y = 0; y < image.height() && !found; ++y)
                for (int x = 0; x < image.width() && !found; ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    found = std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                                std::abs(pixel.blue() - colour.blue()) <=
                            12;
                }
            return found && image.pixelColor(0, 0) == QColor(Qt::black);
        };
        const struct {
            int hp;
            const char* word;
            QColor colour;
        } conditions[] = {{40, "Unhurt", {0x7C, 0xFC, 0x7C}},     {30, "Hurt", {0xFF, 0xE1, 0x4D}},
                          {15, "Badly hurt", {0xFF, 0x99, 0x33}}, {5, "Near death", {0xFF, 0x4D, 0x4D}},
                          {0, "Out", {0xA0, 0xA0, 0xA0}},         {40, "Unhurt", {0x7C, 0xFC, 0x7C}}};
        // Grûk goes through the conditions and back to the first, so a colour left over from the
        // state before would be noticed. The Orc is near death throughout; at 5 hits two labels
        // bear that word, and the first match, Grûk's, is taken.
        for (const auto& condition : conditions) {
            battle.combatant(1).CurHp = static_cast<std::int16_t>(condition.hp);
            window.Refresh();
            QLabel* shown = nullptr;
            for (QLabel* label : window.findChildren<QLabel*>("lblCondition"))
                if (label->text() == condition.word && shown == nullptr) shown = label;
            QVERIFY2(shown != nullptr, condition.word);
            QVERIFY2(drawn(*shown, condition.colour), condition.word);
        }
        for (QLabel* label : window.findChildren<QLabel*>("lblMarks"))
            if (!label->text().isEmpty()) QVERIFY(drawn(*label, {0xFF, 0xD2, 0x4D}));
        for (QLabel* label : window.findChildren<QLabel*>("lblCombatantName"))
            if (label->text() == "Orc") QVERIFY(drawn(*label, Qt::white));
        QVERIFY(drawn(*test::Find<QLabel>(&window, "lblPartyHeading"), {0x9F, 0xC5, 0xFF}));
    }

    // The labels may have different parents, so their own positions cannot be compared. This gives
    // the widget's rectangle in the window's coordinates.
    static QRect Place(QWidget& window, QWidget& widget) {
        return QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size());
    }

    // Whatever stands in the large type fits its place, beside nothing else: smaller type first,
    // then "…", at the sizes of a small projector, a laptop and a full-HD screen.
    void theLargeTypeFitsSmallerFirstThenCut() {
        const std::string event118 =
            "The old rope bridge over the gorge snaps under the weight of the second troll, and everyone on "
            "it "
            "falls into the river";
        // Keeps the literal at the length its name promises; an edit to the text that changes the
        // length fails here.
        QCOMPARE(event118.size(), std::size_t{118});
        for (const QSize size : {QSize(853, 480), QSize(1280, 720), QSize(1920, 1080)}) {
            // One text that must fit whole in smaller type, and one of 2004 characters, mostly a
            // single unbroken word, that cannot fit and must be cut.
            for (const std::string& text : {event118, std::string(2000, 'W') + " end"}) {
                Battle battle = Crowded(text);
                PlayerWindow window(battle);
                window.resize(size);
                window.show();
                QVERIFY(QTest::qWaitForWindowExposed(&window));
                window.Refresh();
                const QString where =
                    QString("%1x%2, %3 characters").arg(size.width()).arg(size.height()).arg(text.size());
                auto* now = test::Find<FittingLabel>(&window, "lblNow");
                // As every line of the program, no more than a line can hold is laid out at all.
                QCOMPARE(now->text(), LineToShow(text));
                // Measures with the font the label settled on, not the one it started with, since
                // the type shrinks to fit.
                const QFontMetrics metrics(now->ShownFont());
                const QStringList lines = now->ShownLines();
                QVERIFY2(!lines.isEmpty(), qPrintable(where));
                // The height needed is the number of lines times the line spacing, and it must fit
                // inside the label's margins. Width is checked line by line without trailing
                // blanks, as a space left at a line break shows nothing.
                QVERIFY2(lines.size() * metrics.lineSpacing() <= now->contentsRect().height(),
                         qPrintable(where));
                for (const QString& line : lines)
                    QVERIFY2(metrics.horizontalAdvance(line.trimmed()) <= now->contentsRect().width(),
                             qPrintable(where));
                for (const char* other : {"lblRound", "lblNextHeading", "lblPartyHeading"}) {
                    QWidget* neighbour = test::Find<QWidget>(&window, other);
                    QVERIFY2(!Place(window, *now).intersects(Place(window, *neighbour)),
                             qPrintable(where + " " + other));
                }
                if (text == event118) {
                    // Joined without a separator the lines must give back the exact text, so
                    // wrapping loses nothing, not even the blanks at the breaks.
                    QCOMPARE(lines.join(QString()), now->text());
                } else {
                    QVERIFY2(lines.last().endsWith(QString::fromUtf8("…")), qPrintable(where));
                }
            }
        }
    }

    // The marks stand right after their own name, and the rows of each list are evenly spaced and
    // all in the window.
    void marksFollowTheirNameAndRowsAreEvenlySpaced() {
        for (const QSize size : {QSize(853, 480), QSize(1280, 720), QSize(1920, 1080)}) {
            Battle battle = Crowded("Wolves howl");
            PlayerWindow window(battle);
            window.resize(size);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.Refresh();
            // The legend stands below both lists, so its upper edge is the limit that rows must
            // stay above.
            const int legend = Place(window, *test::Find<QLabel>(&window, "lblLegend")).top();
            // Nothing is cut where there is room: a phase, a mark or a condition never, a name
            // of this battle not even on the small projector.
            for (const char* name : {"lblNextPhase", "lblNextName", "lblNextMarks", "lblCombatantName",
                                     "lblMarks", "lblCondition"})
                for (auto* label : window.findChildren<ElidedLabel*>(name))
                    QVERIFY2(label->ShownText() == label->text(), qPrintable(label->ShownText()));
            for (const auto& [names, marks] :
                 {std::pair{"lblNextName", "lblNextMarks"}, std::pair{"lblCombatantName", "lblMarks"}}) {
                const QString where = QString("%1 at %2x%3").arg(names).arg(size.width()).arg(size.height());
                const QList<QLabel*> nameLabels = window.findChildren<QLabel*>(names);
                const QList<QLabel*> markLabels = window.findChildren<QLabel*>(marks);
                QCOMPARE(nameLabels.size(), markLabels.size());
                QList<int> tops;
                int marked = 0;
                // Names and marks are paired by position: label i of one list belongs to the same
                // row as label i of the other, which is why their numbers were compared first.
                for (qsizetype i = 0; i < nameLabels.size(); ++i) {
                    QLabel& name = *nameLabels[i];
                    QLabel& mark = *markLabels[i];
                    if (name.text().isEmpty()) continue;
                    tops << Place(window, name).top();
                    QVERIFY2(Place(window, name).bottom() < legend, qPrintable(where + " " + name.text()));
                    if (mark.text().isEmpty()) continue;
                    ++marked;
                    // From the end of the name as drawn, however wide its label.
                    const int drawn = Place(window, name).left() + name.contentsMargins().left() +
                                      name.fontMetrics().horizontalAdvance(name.text());
                    // The gap is counted from where the name's last letter ends, because the label
                    // may be wider than its text. It must be above 0 and at most two capital Ms of
                    // the name's own font, so the limit grows with the type.
                    const int gap = Place(window, mark).left() - drawn;
                    QVERIFY2(gap > 0 && gap <= name.fontMetrics().horizontalAdvance(QStringLiteral("MM")),
                             qPrintable(where + " " + name.text() + QString(": %1 px").arg(gap)));
                    QCOMPARE(Place(window, mark).top(), Place(window, name).top());
                }
                // The crowded battle has three marked combatants, and at least eight rows must be
                // filled. Without these two checks the loops could pass by finding nothing to
                // measure.
                QVERIFY(marked >= 3);
                QVERIFY(tops.size() >= 8);
                // The first distance, between rows 0 and 1, is the measure for the ones after it,
                // so the comparison starts at row 2.
                for (qsizetype i = 2; i < tops.size(); ++i)
                    QVERIFY2(tops[i] - tops[i - 1] == tops[1] - tops[0],
                             qPrintable(where + QString(": row %1 is %2 px below the one before, row 1 %3 px")
                                                    .arg(i)
                                                    .arg(tops[i] - tops[i - 1])
                                                    .arg(tops[1] - tops[0])));
            }
        }
    }

    // A full table has more rows than the smallest type holds on a laptop's screen: they stand
    // closer, evenly, and the window keeps its size.
    void aFullTableStaysInTheWindow() {
        Battle battle = Crowded("Wolves howl");
        // Fills the table up to kMaxRows. The added ones act at 500, after the fourteen of the
        // crowded battle.
        while (battle.CombatantCount < kMaxRows) {
            Combatant& c = battle.combatant(++battle.CombatantCount);
            c.Name = "Orc " + std::to_string(battle.CombatantCount);
            c.NextAction = 500;
            c.OptHp = c.CurHp = 40;
        }
        PlayerWindow window(battle);
        window.resize(1280, 720);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.Refresh();
        QApplication::processEvents();
        // A layout with too many rows could push the window to a larger minimum size instead of
        // squeezing the rows, so the size is checked before the places.
        QCOMPARE(window.size(), QSize(1280, 720));
        const int legend = Place(window, *test::Find<QLabel>(&window, "lblLegend")).top();
        QList<int> tops;
        for (QLabel* name : window.findChildren<QLabel*>("lblCombatantName")) {
            QVERIFY2(Place(window, *name).bottom() < legend, qPrintable(name->text()));
            tops << Place(window, *name).top();
        }
        // Every name label counts here, the empty ones included, so this also says that the window
        // has exactly as many name rows as the table has places.
        QCOMPARE(tops.size(), kMaxRows);
        for (qsizetype i = 1; i < tops.size(); ++i) QCOMPARE(tops[i] - tops[i - 1], tops[1] - tops[0]);
    }

    // The button is visible in full screen only. Full screen is entered twice so that both ways
    // out are tried, the button first and then F11; the changes of state are waited for, as the
    // window system carries them out.
    void f11TogglesFullScreenAndTheButtonLeavesIt() {
        Battle battle = Secretive();
        PlayerWindow window(battle);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* leave = test::Find<QAbstractButton>(&window, "cmdLeaveFullScreen");
        QVERIFY(!leave->isVisible());
        QTest::keyClick(&window, Qt::Key_F11);
        QTRY_VERIFY(window.isFullScreen());
        QVERIFY(leave->isVisible());
        leave->click();
        QTRY_VERIFY(!window.isFullScreen());
        QVERIFY(!leave->isVisible());
        QTest::keyClick(&window, Qt::Key_F11);
        QTRY_VERIFY(window.isFullScreen());
        QTest::keyClick(&window, Qt::Key_F11);
        QTRY_VERIFY(!window.isFullScreen());
    }

    // A new round or actor, new names, phases and conditions in rows that stay: the players'
    // window lays nothing out again (with some 400 labels that was much of a refresh), and every
    // mark still stands right after its own name.
    void thePlayersRowsTakeNewTextsWithoutANewLayout_data() {
        // Each row hands the test a function that changes the battle in one way. The battle is
        // built inside the test, so the function takes it as a parameter.
        QTest::addColumn<std::function<void(Battle&)>>("change");
        QTest::newRow("the clock moves on to the first") << std::function<void(Battle&)>([](Battle& battle) {
            battle.State.Phase = 125;
            battle.State.Acting_Combatant = 1;
        });
        // 400 lies behind the last combatant's 177, so every name moves up one row and the marks
        // have to follow theirs.
        QTest::newRow("the first goes to the end")
            << std::function<void(Battle&)>([](Battle& battle) { battle.combatant(1).NextAction = 400; });
        // Copies each combatant one place down, beginning at the front so that none is overwritten
        // before it was copied, then lowers the count. The fourteen become thirteen, and one row
        // falls empty.
        QTest::newRow("the first is deleted") << std::function<void(Battle&)>([](Battle& battle) {
            for (int row = 1; row < battle.CombatantCount; ++row)
                battle.combatant(row) = battle.combatant(row + 1);
            --battle.CombatantCount;
        });
        // With 3 of 40 the whole table reads "Near death", even the last one, who was out at 0.
        QTest::newRow("everyone is hurt") << std::function<void(Battle&)>([](Battle& battle) {
            for (int row = 1; row <= battle.CombatantCount; ++row) battle.combatant(row).CurHp = 3;
        });
    }
    void thePlayersRowsTakeNewTextsWithoutANewLayout() {
        QFETCH(std::function<void(Battle&)>, change);
        Battle battle = Crowded("Wolves howl");
        PlayerWindow window(battle);
        window.resize(1280, 720);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Showing the window posts layout requests of its own. Several turns of the event loop
        // work these off before the counting starts, because one layout may post the next.
        for (int round = 0; round < 10; ++round) QApplication::processEvents();
        const QStringList before = Names(window);
        test::EventCount layouts(window, QEvent::LayoutRequest);
        change(battle);
        window.Refresh();
        for (int round = 0; round < 10; ++round) QApplication::processEvents();
        // A count of zero means something only if the window really took new texts, so that is
        // checked first.
        QVERIFY(Names(window) != before);
        // The loop above has delivered whatever Refresh posted, so a request for a new layout
        // would have been counted by now.
        QCOMPARE(layouts.count, 0);
        int marked = 0;
        for (const auto& [names, marks] :
             {std::pair{"lblNextName", "lblNextMarks"}, std::pair{"lblCombatantName", "lblMarks"}}) {
            const QList<QLabel*> nameLabels = window.findChildren<QLabel*>(names);
            const QList<QLabel*> markLabels = window.findChildren<QLabel*>(marks);
            QCOMPARE(nameLabels.size(), markLabels.size());
            for (qsizetype i = 0; i < nameLabels.size(); ++i) {
                if (markLabels[i]->text().isEmpty()) continue;
                ++marked;
                // From the end of the name as drawn, however wide its label.
                QLabel& name = *nameLabels[i];
                const QPoint at = name.mapTo(&window, QPoint());
                const int drawn = at.x() + name.contentsMargins().left() +
                                  name.fontMetrics().horizontalAdvance(name.text());
                const QPoint mark = markLabels[i]->mapTo(&window, QPoint());
                const int gap = mark.x() - drawn;
                // The same limits as in the test of marks and rows. Since no layout ran, the
                // window itself must have moved the marks to the end of the new names.
                QVERIFY2(gap > 0 && gap <= name.fontMetrics().horizontalAdvance(QStringLiteral("MM")),
                         qPrintable(name.text() + QString(": %1 px").arg(gap)));
                QCOMPARE(mark.y(), at.y());
            }
        }
        // A floor that shows marks were found and measured in the lists at all.
        QVERIFY(marked >= 2);
    }

private:
    // Takes the texts of the changing labels, empty ones included, in a fixed order, so that two
    // lists taken at different times can be compared as a whole.
    static QStringList Names(PlayerWindow& window) {
        QStringList names;
        for (const char* name :
             {"lblRound", "lblNow", "lblNextPhase", "lblNextName", "lblCombatantName", "lblCondition"})
            for (QLabel* label : window.findChildren<QLabel*>(name)) names << label->text();
        return names;
    }
};

}  // namespace vesk

// Supplies main(): it sets up the application object and runs the private slots of the class. The
// .moc include after it is needed because the Q_OBJECT class is defined in a source file and not
// in a header.
QTEST_MAIN(vesk::PlayerWindowTest)
#include "PlayerWindowTest.moc"
