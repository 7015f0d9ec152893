/*
 * Runs a real ShareServer on the loopback address and talks to it over TCP, checking what it
 * answers, whom it drops and that it goes on serving. Each test gets a new server and a new linked
 * battle; requests go through PageClient, or a raw socket where the client must not read. Plain
 * requests are compared by status and body. The streaming tests change battle_, publish a new
 * snapshot and wait for the open pages to receive it. Tests that refuse, flood or stall the server
 * finish by asking for an ordinary state again.
 */
#include "engine/Battle.h"
#include "share/ShareServer.h"
#include "share/Snapshot.h"
#include "support/LinkedBattle.h"
#include "ui/support/PageClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <algorithm>
#include <memory>

namespace vesk {

namespace {

using Client = test::PageClient;
using test::GetRequest;

const std::string& kCommon = test::kCommonToken;
const std::string& kTomas = test::kTomasToken;
const std::string& kIlse = test::kIlseToken;

Battle Linked() {
    return test::LinkedBattle();
}

// Builds the state that Start and Publish take. Tests change battle_ first and then publish a new
// snapshot made here; kCommon is passed each time, so the common link stays the same from one
// publication to the next.
std::shared_ptr<const ShareSnapshot> SnapshotOf(const Battle& battle) {
    return std::make_shared<const ShareSnapshot>(MakeShareSnapshot(battle, kCommon));
}

// A connection that never reads what it is sent: the system's buffers fill, then the server's.
int DeafConnection(quint16 port) {
    // A raw socket is used because a QTcpSocket would read incoming data by itself whenever the
    // event loop runs.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The receive buffer has to be reduced before connect, since TCP settles its window scaling
    // during the handshake. A small buffer makes the sender back up sooner.
    const int small = 4096;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // This blocking connect can finish without the server's event loop, because the system
    // completes the handshake for a listening socket. On success the caller owns the descriptor
    // and must close it.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
    return fd;
}

}  // namespace

// Qt Test calls init and cleanup around each test and each data row, so no row sees connections or
// battle changes left by another. A function ending in _data supplies the rows for the test of the
// same name.
class PageServerTest : public QObject {
    Q_OBJECT

private:
    // The tests depend on these numbers: the flood test expects at most 64 connections, and the
    // slow client test reads idleMs from here. Raising them also means longer waits and more data
    // before a client is dropped.
    PageServer::Limits limits_{64, 800, 200, 256 * 1024};
    std::unique_ptr<ShareServer> server_;
    Battle battle_;
    quint16 port_ = 0;

    // A failed QCOMPARE or QVERIFY returns only from the function it stands in. After a failure
    // here or in StillServes the test is marked as failed, but its caller carries on.
    void Start(PageServer::Limits limits) {
        server_ = std::make_unique<ShareServer>(limits);
        battle_ = Linked();
        // Port 0 lets the system pick a free port, so runs side by side do not collide; the real
        // number is read back below. Start reports success with an empty string.
        QCOMPARE(server_->Start(QHostAddress::LocalHost, 0, SnapshotOf(battle_)), QString());
        port_ = server_->Port();
        QVERIFY(port_ != 0);
    }
    // A request on a connection of its own; the reply as it came.
    std::unique_ptr<Client> Ask(const QByteArray& request) { return test::AskPage(port_, request); }
    // The server still serves: the program plays on.
    void StillServes() {
        const auto client = Ask(GetRequest("/" + kCommon + "/state"));
        QCOMPARE(client->Status(), 200);
        QVERIFY(client->Body().startsWith("{\"view\":{\"running\":true"));
    }

private slots:
    void initTestCase() {
        // A thousand connections of the test and the server's own need more than the usual 1024.
        rlimit files{};
        getrlimit(RLIMIT_NOFILE, &files);
        // A process may raise its soft limit as far as the hard one without special rights.
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    void init() { Start(limits_); }
    void cleanup() { server_.reset(); }

    void withoutAValidTokenEveryAddressIsTheSame404_data() {
        QTest::addColumn<QByteArray>("request");
        const QByteArray tomas = QByteArray::fromStdString(kTomas);
        QTest::newRow("no token") << GetRequest("/");
        QTest::newRow("no token, a file") << GetRequest("/page.js");
        // This token has 22 characters, one more than the shortened token below, so a wrong token
        // and a cut one are both tried.
        QTest::newRow("wrong token") << GetRequest("/WrongWrongWrongWrongWr/");
        QTest::newRow("wrong token's stream") << GetRequest("/WrongWrongWrongWrongWr/events");
        QTest::newRow("a token cut short") << GetRequest("/" + kTomas.substr(0, 21) + "/state");
        QTest::newRow("dot dot") << GetRequest("/WrongWrongWrongWrongWr/../" + kCommon + "/state");
        QTest::newRow("encoded dot dot") << GetRequest("/x/%2e%2e/" + kCommon + "/state");
        QTest::newRow("encoded slash") << GetRequest("/" + kCommon + "%2Fstate");
        // %43 is an encoded C. The row expects a token written with an escape to be refused, not
        // decoded and matched.
        QTest::newRow("encoded token") << GetRequest("/%43ommonCommonCommonComm/state");
        QTest::newRow("a file beyond the page") << GetRequest("/" + kCommon + "/../../etc/passwd");
        QTest::newRow("absolute form") << GetRequest("http://127.0.0.1/x/");
        QTest::newRow("HEAD of nothing") << GetRequest("/", "HEAD");
    }

    void withoutAValidTokenEveryAddressIsTheSame404() {
        QFETCH(QByteArray, request);
        // The reply to an unknown address serves as the pattern. Comparing all bytes, headers
        // included, shows that a nearly right token gets no different answer from a senseless one.
        const auto reference = Ask(GetRequest("/nothing"));
        QCOMPARE(reference->Status(), 404);
        const auto client = Ask(request);
        QCOMPARE(client->Status(), 404);
        const bool head = request.startsWith("HEAD");
        // A HEAD reply has no body, so the pattern is cut after its blank line; the 4 keeps the
        // \r\n\r\n itself.
        QCOMPARE(client->received, head
                                       ? reference->received.left(reference->received.indexOf("\r\n\r\n") + 4)
                                       : reference->received);
        QVERIFY(!client->received.contains("Tomas"));
    }

    // Another player's token opens that player's card only; the common link opens no card.
    void eachLinkGetsItsOwnCard() {
        const auto tomas = Ask(GetRequest("/" + kTomas + "/state"));
        QCOMPARE(tomas->Status(), 200);
        // The two hit point texts tell the cards apart: 23 belongs to the card behind kTomas, 17
        // to the one behind kIlse. Each reply must hold its own and lack the other.
        QVERIFY(tomas->Body().contains("23 of 40"));
        QVERIFY(!tomas->Body().contains("17 of 40"));
        const auto ilse = Ask(GetRequest("/" + kIlse + "/state"));
        QVERIFY(ilse->Body().contains("17 of 40"));
        QVERIFY(!ilse->Body().contains("23 of 40"));
        const auto common = Ask(GetRequest("/" + kCommon + "/state"));
        QVERIFY(common->Body().contains("\"card\":null"));
        for (const Client* client : {tomas.get(), ilse.get(), common.get()})
            QVERIFY(!client->received.contains("Zarathustrine"));
    }

    void onlyGetAndHeadAreAnswered_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("POST") << QByteArray::fromStdString(
            "POST /" + kCommon + "/state HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello");
        QTest::newRow("PUT") << GetRequest("/" + kCommon + "/", "PUT");
        QTest::newRow("DELETE") << GetRequest("/" + kCommon + "/", "DELETE");
        QTest::newRow("OPTIONS") << GetRequest("*", "OPTIONS");
        QTest::newRow("CONNECT") << GetRequest("example.com:443", "CONNECT");
        // 1 << 20 is 1048576, the announced length, so the body is complete and the refusal cannot
        // come from a mismatch.
        QTest::newRow("a body of a megabyte")
            << QByteArray("POST / HTTP/1.1\r\nContent-Length: 1048576\r\n\r\n" + QByteArray(1 << 20, 'x'));
    }

    void onlyGetAndHeadAreAnswered() {
        QFETCH(QByteArray, request);
        const auto client = Ask(request);
        QCOMPARE(client->Status(), 405);
        QVERIFY(client->received.contains("\r\nAllow: GET, HEAD\r\n"));
        // The close may arrive after the reply, so it is waited for; QTRY_VERIFY keeps the event
        // loop running meanwhile.
        QTRY_VERIFY(client->closed);
        QVERIFY(!client->received.contains("\"view\""));
        StillServes();
    }

    void oversizedAndMalformedRequestsAreRefused_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");  // 0: closed without a word, as the HTTP library does
        const QByteArray state = QByteArray::fromStdString("/" + kCommon + "/state");
        QTest::newRow("100 KB of headers")
            << QByteArray("GET " + state + " HTTP/1.1\r\nX-A: " + QByteArray(100 * 1024, 'a') + "\r\n\r\n")
            << 431;
        // Each header line is 8 bytes, and 12800 of them make 102400 bytes, or 100 KB. The limit
        // thus has to cover the sum of the headers, not just a single long one.
        QTest::newRow("100 KB in short headers")
            << QByteArray("GET " + state + " HTTP/1.1\r\n" + QByteArray("X-A: b\r\n").repeated(12800) +
                          "\r\n")
            << 431;
        QTest::newRow("a request line of 9 KB")
            << GetRequest("/" + kCommon + "/" + std::string(9000, 'a')) << 431;
        QTest::newRow("a GET with a body")
            << QByteArray("GET " + state + " HTTP/1.1\r\nContent-Length: 4\r\n\r\nbody") << 400;
        // Both requests leave in one send. The second one arrives before the first is answered,
        // and the whole is refused with 400.
        QTest::newRow("two at once") << QByteArray(GetRequest("/" + kCommon + "/state") +
                                                   GetRequest("/" + kCommon + "/state"))
                                     << 400;
        // The length is given because the literal contains a zero byte, where a plain C string
        // would end.
        QTest::newRow("garbage") << QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11) << 405;
        QTest::newRow("no blank") << QByteArray("GET\r\n\r\n") << 405;
        // Headers that announce a body: the server waits for none.
        QTest::newRow("a length without a body")
            << QByteArray("GET " + state + " HTTP/1.1\r\nContent-Length: 4\r\n\r\n") << 400;
        QTest::newRow("chunks") << QByteArray("GET " + state +
                                              " HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n")
                                << 400;
        QTest::newRow("two lengths")
            << QByteArray("GET " + state + " HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n")
            << 400;
        // What the HTTP library cannot read it closes without a word.
        QTest::newRow("no version") << QByteArray("GET " + state + "\r\n\r\n") << 0;
        QTest::newRow("a wrong version") << QByteArray("GET " + state + " HTTP/x\r\n\r\n") << 0;
        QTest::newRow("no address") << QByteArray("GET  HTTP/1.1\r\n\r\n") << 0;
        // An address the page never uses is no page.
        QTest::newRow("a control character") << QByteArray("GET /\x01 HTTP/1.1\r\n\r\n") << 404;
    }

    void oversizedAndMalformedRequestsAreRefused() {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        const auto client = Ask(request);
        QCOMPARE(client->Status(), status);
        QTRY_VERIFY(client->closed);
        QVERIFY(!client->received.contains("\"view\""));
        StillServes();
    }

    // A request sent a byte at a time is answered; one that takes longer than the idle limit, or a
    // connection that sends nothing, is dropped, and the server serves the others all the while.
    void slowClientsAreDroppedAndHoldNothing() {
        Client trickle(port_);
        QVERIFY(trickle.Connected());
        // Each wait lets the event loop send the byte by itself. The whole request must still fit
        // within the idle limit: 60 bytes at 5 ms each take at least 300 ms.
        for (const char byte : GetRequest("/" + kCommon + "/state")) {
            trickle.Send(QByteArray(1, byte));
            QTest::qWait(5);
        }
        QVERIFY(trickle.Answered());
        QCOMPARE(trickle.Status(), 200);

        Client silent(port_);
        Client slowloris(port_);
        QVERIFY(silent.Connected() && slowloris.Connected());
        QElapsedTimer timer;
        timer.start();
        slowloris.Send("GET /" + QByteArray::fromStdString(kCommon) + "/state HTTP/1.1\r\n");
        // The request line and a new header every 50 ms keep this connection busy, but the blank
        // line never comes. It must be dropped all the same, so activity alone must not extend the
        // time for a request. The 5000 ms bound ends the loop if no drop happens.
        while (!slowloris.closed && timer.elapsed() < 5000) {
            slowloris.Send("X-A: b\r\n");
            StillServes();
            QTest::qWait(50);
        }
        QVERIFY(slowloris.closed);
        // The connections were made before the timer started, so the server may have counted from
        // a little earlier; 100 ms of slack allows for that.
        QVERIFY(timer.elapsed() >= limits_.idleMs - 100);
        QTRY_VERIFY(silent.closed);
        QVERIFY(silent.received.isEmpty());
        // A kept-alive connection is dropped as well once it falls silent.
        Client kept(port_);
        QVERIFY(kept.Connected());
        kept.Send(GetRequest("/" + kCommon + "/state"));
        QVERIFY(kept.Answered());
        QCOMPARE(kept.Status(), 200);
        // The connection must still be open right after the reply, otherwise the wait below would
        // prove nothing about idle time.
        QVERIFY(!kept.closed);
        QTRY_VERIFY_WITH_TIMEOUT(kept.closed, 3000);
    }

    // A thousand connections at once: the server holds at most 64 (those the system has not handed
    // over yet wait in its queue), keeps the page that was open, and serves as before.
    void aThousandConnectionsHoldNoMoreThanTheLimit() {
        Client stream(port_);
        QVERIFY(stream.Connected());
        stream.Send(GetRequest("/" + kCommon + "/events"));
        // Waiting for the first state makes sure this page is established before the flood
        // competes for places.
        QTRY_VERIFY(stream.received.contains("data: "));
        std::vector<std::unique_ptr<Client>> flood;
        int most = 0;
        for (int i = 0; i < 1000; ++i) {
            flood.push_back(std::make_unique<Client>(port_));
            // Connections are started in bursts of 50 with a short run of the event loop between
            // them. The peak is sampled there and again while the rest are connecting.
            if (i % 50 == 0) {
                QTest::qWait(1);
                most = std::max(most, server_->Connections());
            }
        }
        QElapsedTimer timer;
        timer.start();
        const auto pending = [&] {
            return std::count_if(flood.begin(), flood.end(), [](const auto& client) {
                return client->socket.state() == QAbstractSocket::ConnectingState;
            });
        };
        while (pending() > 0 && timer.elapsed() < 30000) {
            QTest::qWait(20);
            most = std::max(most, server_->Connections());
        }
        QCOMPARE(pending(), 0);
        QVERIFY2(most <= 64, QByteArray::number(most).constData());
        // A lower bound keeps the check above meaningful: if the samples had missed the load, a
        // peak of 3 would also be under 64.
        QVERIFY(most >= 32);
        for (const auto& client : flood) QVERIFY(client->received.isEmpty());

        battle_.combatant(1).CurHp = 5;
        server_->Publish(SnapshotOf(battle_));
        // Either wording counts as the change having arrived: the exact figure or the description
        // in words.
        QTRY_VERIFY(stream.received.contains("5 of 40") || stream.received.contains("Near death"));
        QVERIFY(!stream.closed);
        StillServes();
        flood.clear();
        StillServes();
    }

    // A page follows every change at once; a revoked link ends its pages; the count of screens
    // follows the pages that are open.
    void pagesFollowTheBattleAndEndWithTheirLink() {
        QSignalSpy screens(server_.get(), &ShareServer::screensChanged);
        Client common(port_);
        Client tomas(port_);
        QVERIFY(common.Connected() && tomas.Connected());
        common.Send(GetRequest("/" + kCommon + "/events"));
        tomas.Send(GetRequest("/" + kTomas + "/events"));
        QTRY_VERIFY(common.received.contains("data: ") && tomas.received.contains("data: "));
        QVERIFY(common.received.contains("Content-Type: text/event-stream"));
        // last() must not be called on an empty list, so -1 stands in until the first signal
        // comes.
        QTRY_COMPARE(screens.isEmpty() ? -1 : screens.last().at(0).toInt(), 2);

        battle_.combatant(1).CurHp = 5;
        server_->Publish(SnapshotOf(battle_));
        QTRY_VERIFY(tomas.received.contains("5 of 40"));
        // One event carries the opening state and one the publication. The common page is told of
        // the change but, as checked next, not of the exact hit points.
        QTRY_VERIFY(common.received.count("data: {") == 2);
        QVERIFY(!common.received.contains("5 of 40"));
        // Silence is broken by a sign of life, so that a page notices a dead connection.
        QTRY_VERIFY(common.received.contains("event: alive"));

        // A link is revoked by publishing a battle in which no combatant has its token any more.
        // The open page ends, and a new request with that token gets the usual 404.
        battle_.combatant(1).PlayerToken.clear();
        server_->Publish(SnapshotOf(battle_));
        QTRY_VERIFY(tomas.closed);
        QVERIFY(!common.closed);
        QTRY_COMPARE(screens.last().at(0).toInt(), 1);
        QCOMPARE(Ask(GetRequest("/" + kTomas + "/state"))->Status(), 404);

        server_->Stop();
        QTRY_VERIFY(common.closed);
        QCOMPARE(screens.last().at(0).toInt(), 0);
        Client late(port_);
        QTRY_VERIFY(late.closed);
        QVERIFY(late.received.isEmpty());
    }

    // A page that does not read is dropped once the server holds more than its limit for it.
    void aPageThatDoesNotReadIsDropped() {
        const int deaf = DeafConnection(port_);
        QVERIFY(deaf >= 0);
        const QByteArray request = GetRequest("/" + kCommon + "/events");
        QCOMPARE(::write(deaf, request.constData(), static_cast<size_t>(request.size())), request.size());
        QSignalSpy screens(server_.get(), &ShareServer::screensChanged);
        QTRY_VERIFY(!screens.isEmpty() && screens.last().at(0).toInt() == 1);
        // Each state large enough that the system's buffers fill after a few.
        for (int i = 0; i < 400 && screens.last().at(0).toInt() == 1; ++i) {
            battle_.combatant(1).Name = std::string(900, static_cast<char>('a' + i % 26));
            for (int row = 4; row <= 60; ++row) battle_.combatant(row).Name = battle_.combatant(1).Name;
            battle_.CombatantCount = 60;
            server_->Publish(SnapshotOf(battle_));
            QTest::qWait(2);
        }
        QTRY_COMPARE(screens.last().at(0).toInt(), 0);
        ::close(deaf);
        StillServes();
    }
};

}  // namespace vesk

// The guiless main provides an event loop without needing a display, which the sockets and the
// QTRY waits depend on.
QTEST_GUILESS_MAIN(vesk::PageServerTest)
#include "PageServerTest.moc"
