// The players' page in a real browser: Debian's Chromium, headless, driven over its DevTools
// protocol while the game master plays in the real window. Each change shows on the page within
// a second; nothing hidden reaches the page or any reply it received; a player's card shows its
// own numbers and no one else's.
#include "actions/HideFromPlayers.h"
#include "actions/ListOps.h"
#include "actions/PlayerLinks.h"
#include "engine/Battle.h"
#include "share/Sharing.h"
#include "share/Tokens.h"
#include "support/ScriptedDice.h"
#include "ui/BattleBar.h"
#include "ui/CombatantEditor.h"
#include "ui/MainMenus.h"
#include "ui/MainWindow.h"
#include "ui/PlayerWindow.h"
#include "ui/support/DialogAnswers.h"
#include "ui/support/Menus.h"

#include <sys/prctl.h>
#include <unistd.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWebSocket>
#include <csignal>

#include <map>
#include <memory>

namespace vesk {

using test::AnswerDialog;
using test::ClickMenuEntry;
using test::Find;

namespace {

// Chromium and its DevTools protocol: one browser, a tab per page, commands answered by id.
class Browser {
public:
    ~Browser() {
        socket_.close();
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(5000)) process_.kill();
            process_.waitForFinished(5000);
        }
        // Its helpers may write their last state into the profile a moment after it ended.
        for (int tries = 0; tries < 40 && !QDir(profile_.path()).removeRecursively(); ++tries)
            QThread::msleep(50);
    }

    // Starts the browser and connects to it; "" or what went wrong.
    QString Start() {
        const QString chromium = QStandardPaths::findExecutable("chromium");
        if (chromium.isEmpty()) return "chromium is not installed (scripts/setup.sh installs it)";
        QStringList arguments{"--headless",
                              "--disable-gpu",
                              "--disable-quic",
                              "--no-first-run",
                              "--disable-background-networking",
                              "--disable-component-update",
                              "--disable-sync",
                              "--disable-dev-shm-usage",
                              "--disable-crash-reporter",
                              "--disable-breakpad",
                              "--user-data-dir=" + profile_.path(),
                              "--remote-debugging-port=0",
                              "about:blank"};
        // The sandbox needs a user of its own; as root Chromium refuses to start with it.
        if (geteuid() == 0) arguments.insert(0, "--no-sandbox");
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The browser goes with the test, however the test ends.
        process_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        process_.start(chromium, arguments);
        if (!process_.waitForStarted(10000)) return "chromium does not start";
        QFile active(profile_.filePath("DevToolsActivePort"));
        QElapsedTimer timer;
        timer.start();
        while (!(active.exists() && active.size() > 0) && timer.elapsed() < 30000) QTest::qWait(50);
        if (!active.open(QIODevice::ReadOnly)) return "chromium opened no DevTools port";
        const QList<QByteArray> lines = active.readAll().split('\n');
        if (lines.size() < 2) return "chromium's DevTools port file is incomplete";
        QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& text) {
            const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
            if (message.contains("id"))
                answers_[message["id"].toInt()] = message;
            else
                events_.push_back(message);
        });
        socket_.open(QUrl("ws://127.0.0.1:" + lines[0] + lines[1]));
        timer.restart();
        while (socket_.state() != QAbstractSocket::ConnectedState && timer.elapsed() < 10000)
            QTest::qWait(20);
        return socket_.state() == QAbstractSocket::ConnectedState ? QString() : "no DevTools connection";
    }

    // Sends a command, to a tab when session is given, and waits for its answer.
    QJsonObject Call(const QString& method, const QJsonObject& params = {}, const QString& session = {}) {
        const int id = ++lastId_;
        QJsonObject command{{"id", id}, {"method", method}, {"params", params}};
        if (!session.isEmpty()) command["sessionId"] = session;
        socket_.sendTextMessage(QString::fromUtf8(QJsonDocument(command).toJson(QJsonDocument::Compact)));
        QElapsedTimer timer;
        timer.start();
        while (answers_.count(id) == 0 && timer.elapsed() < 15000) QTest::qWait(2);
        const QJsonObject answer = answers_[id];
        answers_.erase(id);
        return answer["result"].toObject();
    }

    // A new tab of width × height showing address, with what it loads and receives recorded.
    QString Open(const QString& address, int width, int height) {
        const QString target = Call("Target.createTarget", {{"url", "about:blank"}})["targetId"].toString();
        const QString session =
            Call("Target.attachToTarget", {{"targetId", target}, {"flatten", true}})["sessionId"].toString();
        Call("Network.enable", {}, session);
        Call("Page.enable", {}, session);
        Resize(session, width, height);
        Call("Page.navigate", {{"url", address}}, session);
        return session;
    }

    void Resize(const QString& session, int width, int height) {
        Call("Emulation.setDeviceMetricsOverride",
             {{"width", width}, {"height", height}, {"deviceScaleFactor", 1}, {"mobile", width < 600}},
             session);
    }

    // What a script in the tab gives back, as text.
    QString Evaluate(const QString& session, const QString& expression) {
        const QJsonObject result =
            Call("Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}}, session)["result"]
                .toObject();
        return result["value"].toString();
    }

    // Waits, at most timeoutMs, for the script's text to be want; what it was at the end.
    QString WaitFor(const QString& session, const QString& expression, const QString& want, int timeoutMs) {
        QElapsedTimer timer;
        timer.start();
        QString seen = Evaluate(session, expression);
        while (seen != want && timer.elapsed() < timeoutMs) {
            QTest::qWait(10);
            seen = Evaluate(session, expression);
        }
        return seen;
    }

    QByteArray Screenshot(const QString& session) {
        return QByteArray::fromBase64(
            Call("Page.captureScreenshot", {{"format", "png"}}, session)["data"].toString().toLatin1());
    }

    // Every address the tab asked for, and every byte it received from any of them: the replies'
    // bodies and each message of the live updates.
    QStringList Received(const QString& session) {
        QStringList received;
        for (const QJsonObject& event : events_) {
            if (event["sessionId"].toString() != session) continue;
            const QString method = event["method"].toString();
            const QJsonObject params = event["params"].toObject();
            if (method == "Network.responseReceived") {
                const QJsonObject response = params["response"].toObject();
                received << response["url"].toString();
                const QJsonObject headers = response["headers"].toObject();
                for (auto header = headers.begin(); header != headers.end(); ++header)
                    received << header.key() + ": " + header.value().toString();
            } else if (method == "Network.loadingFinished") {
                received << Call("Network.getResponseBody", {{"requestId", params["requestId"]}},
                                 session)["body"]
                                .toString();
            } else if (method == "Network.eventSourceMessageReceived") {
                received << params["data"].toString();
            }
        }
        return received;
    }

    QStringList Addresses(const QString& session) const {
        QStringList addresses;
        for (const QJsonObject& event : events_)
            if (event["sessionId"].toString() == session &&
                event["method"].toString() == "Network.requestWillBeSent")
                addresses << event["params"].toObject()["request"].toObject()["url"].toString();
        return addresses;
    }

private:
    QTemporaryDir profile_;
    QProcess process_;
    QWebSocket socket_;
    int lastId_ = 0;
    std::map<int, QJsonObject> answers_;
    std::vector<QJsonObject> events_;
};

// The page's texts in reading order, as the players' window lays out its own: the round line, who
// acts, each coming line (phase, name, marks) and each combatant (name, marks, condition).
const char* const kPageTexts = R"(
    (() => {
      const rows = (id) => Array.from(document.querySelectorAll('#' + id + ' tr'))
          .map((tr) => Array.from(tr.cells).map((td) => td.textContent).join('|'));
      return [document.getElementById('round').textContent, document.getElementById('now').textContent]
          .concat(rows('next'), ['--'], rows('combatants')).join('\n');
    })()
)";

const char* const kCardTexts = R"(
    (() => document.getElementById('card').hidden ? '(no card)' :
        [document.getElementById('cardName').textContent].concat(
            Array.from(document.querySelectorAll('#cardLines tr'))
                .map((tr) => tr.cells[0].textContent + ': ' + tr.cells[1].textContent)).join('\n'))()
)";

}  // namespace

class BrowserTest : public QObject {
    Q_OBJECT

private:
    test::ScriptedDice dice_;
    std::unique_ptr<MainWindow> window_;
    Browser browser_;

    MainWindow& W() { return *window_; }
    Battle& B() { return window_->battle(); }

    // The players' window's own texts in the order of kPageTexts.
    QString WindowTexts() {
        PlayerWindow& players = *W().playerWindow();
        const auto texts = [&](const char* name) {
            QStringList shown;
            for (QLabel* label : players.findChildren<QLabel*>(name)) shown << label->text();
            return shown;
        };
        QStringList lines{Find<QLabel>(&players, "lblRound")->text(),
                          Find<QLabel>(&players, "lblNow")->text()};
        const QStringList phases = texts("lblNextPhase"), names = texts("lblNextName"),
                          marks = texts("lblNextMarks");
        for (int i = 0; i < names.size(); ++i)
            if (!names[i].isEmpty()) lines << phases[i] + "|" + names[i] + "|" + marks[i];
        lines << "--";
        const QStringList party = texts("lblCombatantName"), partyMarks = texts("lblMarks"),
                          conditions = texts("lblCondition");
        for (int i = 0; i < party.size(); ++i)
            if (!party[i].isEmpty()) lines << party[i] + "|" + partyMarks[i] + "|" + conditions[i];
        return lines.join('\n');
    }

    // A running battle whose secrets are words found nowhere else: the hidden combatant's name,
    // its numbers and notes, and the event's text.
    void Stage() {
        Battle& battle = B();
        battle.State.Phase = 112;
        battle.State.Last_Bleeding_Phase = 100;
        auto add = [&](const char* name, int next, int hp, int full) -> Combatant& {
            Combatant& c = battle.combatant(++battle.CombatantCount);
            c.Name = name;
            c.NextAction = static_cast<std::int16_t>(next);
            c.CurHp = static_cast<std::int16_t>(hp);
            c.OptHp = static_cast<std::int16_t>(full);
            c.AT = 1;
            return c;
        };
        Combatant& tomas = add("Tomas", 112, 27, 30);
        tomas.Bleed = 2;
        tomas.Saves = 1;
        add("Ilse", 118, 17, 40).MustParry = "0 2,";
        Combatant& hidden = add("Zarathustrine", 125, 31, 9876);
        hidden.HiddenFromPlayers = true;
        hidden.Notes = "Secretly the duke";
        hidden.Attacks = "Poisoned dagger";
        add("Orc", 131, 40, 40).Stuns = 1;
        battle.event(++battle.EventCount) = BattleEvent{121, "Ambush from the reeds"};
        battle.State.Acting_Combatant = 1;
        W().Run(SelectCombatant, 0);
        W().Run(SetPlayerLink, NewToken());
    }

    QString Address(const std::string& token) { return QString::fromStdString(W().sharing().LinkOf(token)); }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        const QString error = browser_.Start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void thePageFollowsThePlayAndShowsNothingHidden() {
        for (int i = 0; i < 50; ++i) dice_.Add(50);
        window_ = std::make_unique<MainWindow>(dice_);
        B().Prefs.AutoSave = false;
        B().Prefs.PromptForLogActions = false;
        W().sharing().UseAddresses(
            [] {
                return std::vector<InterfaceAddress>{{"127.0.0.1", false, false, false, true}};
            },
            QHostAddress::LocalHost);
        W().show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        Stage();
        W().OpenPlayerView();
        QCOMPARE(W().sharing().TurnOn(0), std::string());

        const QString common = browser_.Open(Address(W().sharing().CommonToken()), 390, 844);
        const QString card = browser_.Open(Address(B().combatant(1).PlayerToken), 390, 844);
        // The first load may take the browser a while; each change after it, a second at most.
        QCOMPARE(browser_.WaitFor(common, kPageTexts, WindowTexts(), 15000), WindowTexts());
        QCOMPARE(browser_.WaitFor(card, kPageTexts, WindowTexts(), 15000), WindowTexts());
        QVERIFY(WindowTexts().contains("Round 3 \u00B7 Phase 112\nTomas\n"));
        const QString tomasCard =
            "Tomas\nHits: 27 of 30\nBleeding: 2 a round\nStuns: none\nStuns without parry: none\n"
            "Must parry: none\nBonuses and penalties: none\nSaved actions: 1\nNext action: phase 112";
        QCOMPARE(browser_.WaitFor(card, kCardTexts, tomasCard, 5000), tomasCard);
        QCOMPARE(browser_.Evaluate(common, kCardTexts), QString("(no card)"));

        // Take: the clock moves on.
        const QString beforeTake = WindowTexts();
        QTest::mouseClick(W().battleBar().cmdTake, Qt::LeftButton);
        QVERIFY(B().State.Phase > 112);
        QVERIFY(WindowTexts() != beforeTake);
        QCOMPARE(browser_.WaitFor(common, kPageTexts, WindowTexts(), 1000), WindowTexts());
        QCOMPARE(browser_.WaitFor(card, kPageTexts, WindowTexts(), 1000), WindowTexts());
        QVERIFY(browser_.Evaluate(card, kCardTexts).contains("Next action: phase "));
        QVERIFY(!browser_.Evaluate(card, kCardTexts).contains("phase 112"));

        // Damage from the main window on Tomas: 15 hits.
        W().Run(SelectCombatant, 0);
        QStringList problems;
        AnswerDialog(
            "frmDamage",
            [](QDialog& dialog) {
                QTest::keyClicks(Find<QLineEdit>(&dialog, "txtHits"), "15");
                QTest::mouseClick(Find<QPushButton>(&dialog, "cmdOK"), Qt::LeftButton);
            },
            problems);
        QTest::mouseClick(W().editor().cmdDamage, Qt::LeftButton);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        QCOMPARE(B().combatant(1).CurHp, std::int16_t{12});
        QVERIFY(WindowTexts().contains("Tomas||Badly hurt"));
        QCOMPARE(browser_.WaitFor(common, kPageTexts, WindowTexts(), 1000), WindowTexts());
        QCOMPARE(browser_.WaitFor(
                     card, kCardTexts,
                     QString(tomasCard)
                         .replace("27 of 30", "12 of 30")
                         .replace("phase 112", "phase " + QString::number(B().combatant(1).NextAction)),
                     1000),
                 QString(tomasCard)
                     .replace("27 of 30", "12 of 30")
                     .replace("phase 112", "phase " + QString::number(B().combatant(1).NextAction)));

        // Hide from Players on Orc: gone from both pages.
        W().Run(SelectCombatant, 3);
        QVERIFY(ClickMenuEntry(*W().menuBar(), *W().menus().combatant, *W().menus().mnuHideFromPlayers));
        QVERIFY(B().combatant(4).HiddenFromPlayers);
        QVERIFY(!WindowTexts().contains("Orc"));
        QCOMPARE(browser_.WaitFor(common, kPageTexts, WindowTexts(), 1000), WindowTexts());
        QCOMPARE(browser_.WaitFor(card, kPageTexts, WindowTexts(), 1000), WindowTexts());

        // Nothing hidden anywhere: not in either page's document, not in any reply or message.
        const QStringList secrets{"Zarathustrine", "9876",     "Secretly", "Poisoned",
                                  "Ambush",        "17 of 40", "Orc"};
        for (const QString& session : {common, card}) {
            const QString document = browser_.Evaluate(session, "document.documentElement.outerHTML");
            const QString received = browser_.Received(session).join('\n');
            // The live updates were read: the last one holds the heading now shown.
            QVERIFY(received.contains("\"heading\":\"" +
                                      Find<QLabel>(W().playerWindow(), "lblRound")->text() + "\""));
            for (const QString& secret : secrets) {
                QVERIFY2(!document.contains(secret), qPrintable(secret));
                // Orc was shown before it was hidden; its name may be in what came before.
                if (secret != "Orc") QVERIFY2(!received.contains(secret), qPrintable(secret));
            }
            // The page asked only its own server for its own files.
            for (const QString& address : browser_.Addresses(session))
                QVERIFY2(address.startsWith(Address(session == card ? B().combatant(1).PlayerToken
                                                                    : W().sharing().CommonToken())),
                         qPrintable(address));
        }
        QCOMPARE(browser_.Evaluate(common, "document.getElementById('connection').hidden ? 'live' : 'down'"),
                 QString("live"));

        // Screenshots of a phone, a laptop and a TV.
        const QString folder = QDir(QStringLiteral(VESK_TEST_OUTPUT)).absolutePath();
        for (const auto& [width, height] : {std::pair{390, 844}, {1280, 720}, {1920, 1080}}) {
            browser_.Resize(card, width, height);
            QTest::qWait(300);
            const QImage shot = QImage::fromData(browser_.Screenshot(card));
            QCOMPARE(shot.size(), QSize(width, height));
            QVERIFY(shot.save(QString("%1/players-page-%2x%3.png").arg(folder).arg(width).arg(height)));
        }
        const int port = W().sharing().Port();
        W().sharing().TurnOff();
        // The page says at once that it lost its connection and keeps what it showed, dimmed.
        QCOMPARE(browser_.WaitFor(common, "document.getElementById('connection').hidden ? 'live' : 'down'",
                                  "down", 5000),
                 QString("down"));
        QCOMPARE(browser_.Evaluate(common, kPageTexts), WindowTexts());
        // Sharing again on the same port: the page comes back by itself.
        QCOMPARE(W().sharing().TurnOn(port), std::string());
        QCOMPARE(browser_.WaitFor(common, "document.getElementById('connection').hidden ? 'live' : 'down'",
                                  "live", 10000),
                 QString("live"));
        window_.reset();
    }
};

}  // namespace vesk

QTEST_MAIN(vesk::BrowserTest)
#include "BrowserTest.moc"
