/*
 * Checks that names and event texts holding markup characters reach the battle bar and message
 * boxes unchanged. Each test sets up a small battle just before something happens and calls
 * Refresh, which moves the clock on. The text is compared and so is the text format, because a
 * label left on automatic detection would return the same text and still draw it as rich text.
 */
#include "actions/RefreshFetch.h"
#include "engine/Battle.h"
#include "ui/BattleBar.h"
#include "ui/MainWindow.h"
#include "ui/support/DialogAnswers.h"

#include <QLabel>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTest>

namespace vesk::test {

// Names and event texts are the game master's own words: a "<b>" in them is shown as typed,
// never taken for markup that would hide part of the text.
class BattleBarTextTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void theActionLabelShowsNamesAndEventsAsTyped() {
        const struct {
            bool event;
            const char* text;
        } cases[] = {{false, "Bob <big> Orc"}, {true, "Gate <b>opens</b>"}, {false, "Tom &lt; Jerry"}};
        // The third text holds an entity, which must not turn into a "<" either. Each case gets a
        // window of its own, so nothing carries over.
        for (const auto& k : cases) {
            MainWindow window;
            Battle& battle = window.battle();
            battle.Prefs.AutoSave = false;
            battle.CombatantCount = 1;
            Combatant& c = battle.combatant(1);
            c.Name = k.event ? "Guard" : k.text;
            c.AT = 1;
            c.CurHp = 3;
            c.OptHp = 20;
            c.NextAction = 10;
            // The event at phase 5 comes before the Guard's action at 10, so Refresh stops at the
            // event and the label shows its text.
            if (k.event) {
                battle.EventCount = 1;
                battle.event(1) = BattleEvent{5, k.text};
            }
            battle.State.Phase = 0;
            window.Run(Refresh);
            const QLabel& action = *window.battleBar().lblAction;
            QCOMPARE(action.text(), QString(k.text));
            QCOMPARE(action.textFormat(), Qt::PlainText);
            QCOMPARE(window.battleBar().lblStatus->textFormat(), Qt::PlainText);
        }
    }

    void messageBoxesShowNamesAsTyped() {
        MainWindow window;
        Battle& battle = window.battle();
        battle.Prefs.AutoSave = false;
        battle.CombatantCount = 1;
        Combatant& c = battle.combatant(1);
        c.Name = "Bob <big> Orc";
        c.AT = 1;
        c.CurHp = 2;
        c.OptHp = 20;
        c.Bleed = 5;
        c.NextAction = 100;
        QString text;
        // Starts as a value other than the expected one, so the test also fails when no message
        // box appears.
        Qt::TextFormat format = Qt::AutoText;
        AnswerNextModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box == nullptr) return;
            text = box->text();
            format = box->textFormat();
            box->accept();
        });
        battle.State.Phase = 99;
        // The step from 99 to 100 brings the upkeep, where bleeding 5 takes Bob from 2 hits to -3.
        battle.State.Last_Bleeding_Phase = 50;
        window.Run(Refresh);  // the upkeep at 100 knocks Bob out
        QCOMPARE(text, QString("Bob <big> Orc is now unconscious."));
        QCOMPARE(format, Qt::PlainText);
    }
};

}  // namespace vesk::test

QTEST_MAIN(vesk::test::BattleBarTextTest)
#include "BattleBarTextTest.moc"
