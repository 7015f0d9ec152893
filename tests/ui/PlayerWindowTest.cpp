#include "engine/Battle.h"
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
