#include "engine/Battle.h"
#include "ui/ElidedLabel.h"
#include "ui/FittingLabel.h"
#include "ui/Mirror.h"
#include "ui/PlayerWindow.h"
#include "ui/support/DialogAnswers.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>

namespace vesk {

class PlayerWindowTest : public QObject {
    Q_OBJECT

private:
    // A battle whose secrets are easy to spot: the hidden combatant's name, its numbers and the
    // event's text are words that appear nowhere else.
    static Battle Secretive() {
        Battle battle;
        battle.State.Phase = 112;
        battle.State.Last_Bleeding_Phase = 100;
        auto add = [&](const char* name, int next, int hp) -> Combatant& {
            Combatant& c = battle.combatant(++battle.CombatantCount);
            c.Name = name;
            c.NextAction = static_cast<std::int16_t>(next);
            c.CurHp = static_cast<std::int16_t>(hp);
            c.OptHp = 40;
            return c;
        };
        add("Grûk", 112, 40);
        Combatant& hidden = add("Zarathustrine", 117, 31);
        hidden.HiddenFromPlayers = true;
        hidden.OptHp = 9876;
        hidden.Attacks = "Poisoned dagger";
        add("Orc", 130, 9).Stuns = 1;
        battle.event(++battle.EventCount) = BattleEvent{121, "Ambush from the reeds"};
        return battle;
    }

    static QStringList Texts(QWidget& window) {
        QStringList texts{window.windowTitle()};
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            texts << widget->toolTip() << widget->windowTitle() << widget->accessibleName();
            if (auto* label = qobject_cast<QLabel*>(widget)) texts << label->text();
            if (auto* button = qobject_cast<QAbstractButton*>(widget)) texts << button->text();
        }
        return texts;
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void noHiddenNameNumberOrEventReachesAnyWidget() {
        Battle battle = Secretive();
        PlayerWindow window(battle);
        window.show();
        const QStringList secrets{"Zarathustrine", "117", "9876", "31", "Poisoned", "Ambush"};
        for (int acting : {1, 2, 3, -1, 0}) {
            battle.State.Acting_Combatant = acting;
            window.Refresh();
            const QString all = Texts(window).join('\n');
            for (const QString& secret : secrets)
                QVERIFY2(!all.contains(secret), qPrintable(secret + " shown"));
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
        QCOMPARE(conditions, (QStringList{"Unhurt", "Near death"}));
        battle.State.Phase = 150;
        battle.State.Acting_Combatant = 0;
        battle.State.ActionText = "Upkeep Phase";
        window.Refresh();
        QCOMPARE(test::Find<QLabel>(&window, "lblRound")->text(),
                 QString::fromUtf8("Round 3 \u00B7 Phase 150"));
        QCOMPARE(test::Find<QLabel>(&window, "lblNow")->text(), QStringLiteral("Upkeep"));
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
            c.NextAction = static_cast<std::int16_t>(121 + 4 * battle.CombatantCount);
            c.OptHp = 40;
            c.CurHp = static_cast<std::int16_t>(42 - 3 * battle.CombatantCount);
        }
        battle.combatant(2).Stuns = 1;
        battle.combatant(2).MustParry = "-20 2,";
        battle.combatant(3).MustParry = "-10 1,";
        battle.combatant(4).Stuns = 1;
        battle.event(++battle.EventCount) = BattleEvent{120, event};
        battle.Prefs.ShowEventsToPlayers = true;
        battle.State.Acting_Combatant = -1;
        return battle;
    }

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
        QCOMPARE(event118.size(), std::size_t{118});
        for (const QSize size : {QSize(853, 480), QSize(1280, 720), QSize(1920, 1080)}) {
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
                const QFontMetrics metrics(now->ShownFont());
                const QStringList lines = now->ShownLines();
                QVERIFY2(!lines.isEmpty(), qPrintable(where));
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
                    const int gap = Place(window, mark).left() - drawn;
                    QVERIFY2(gap > 0 && gap <= name.fontMetrics().horizontalAdvance(QStringLiteral("MM")),
                             qPrintable(where + " " + name.text() + QString(": %1 px").arg(gap)));
                    QCOMPARE(Place(window, mark).top(), Place(window, name).top());
                }
                QVERIFY(marked >= 3);
                QVERIFY(tops.size() >= 8);
                for (qsizetype i = 2; i < tops.size(); ++i)
                    QVERIFY2(tops[i] - tops[i - 1] == tops[1] - tops[0],
                             qPrintable(where + QString(": row %1 is %2 px below the one before, row 1 %3 px")
                                                    .arg(i)
                                                    .arg(tops[i] - tops[i - 1])
                                                    .arg(tops[1] - tops[0])));
            }
        }
    }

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
};

}  // namespace vesk

QTEST_MAIN(vesk::PlayerWindowTest)
#include "PlayerWindowTest.moc"
