/*
 * Feeds raw request bytes to a RequestGate and checks its verdict and whether it has seen the end
 * of the headers. The same rows are given whole and byte by byte, so the verdict must not depend
 * on how the network splits a request. A second test follows one gate over several requests, with
 * Answered called between them.
 */
#include "share/RequestGate.h"

#include <QTest>

namespace vesk {

using Verdict = RequestGate::Verdict;

class RequestGateTest : public QObject {
    Q_OBJECT

private slots:
    void theVerdictOnAWholeRequest_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("verdict");
        QTest::addColumn<bool>("ended");
        const auto row = [](const char* name, const QByteArray& bytes, Verdict verdict, bool ended) {
            QTest::newRow(name) << bytes << static_cast<int>(verdict) << ended;
        };
        row("GET", "GET /t/ HTTP/1.1\r\nHost: x\r\n\r\n", Verdict::Pass, true);
        row("HEAD", "HEAD /t/ HTTP/1.1\r\n\r\n", Verdict::Pass, true);
        row("bare line ends", "GET / HTTP/1.1\nHost: x\n\n", Verdict::Pass, true);
        row("blank lines first", "\r\n\r\nGET / HTTP/1.1\r\n\r\n", Verdict::Pass, true);
        row("unfinished", "GET / HTTP/1.1\r\nHost: x\r\n", Verdict::Pass, false);
        // For a method that is not allowed, HeadEnded stays false even if the blank line is in the
        // bytes: the verdict does not wait for the headers.
        row("POST", "POST /t/ HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc", Verdict::NotAllowed, false);
        row("PUT", "PUT /t/ HTTP/1.1\r\n\r\n", Verdict::NotAllowed, false);
        row("DELETE", "DELETE / HTTP/1.1\r\n\r\n", Verdict::NotAllowed, false);
        row("OPTIONS", "OPTIONS * HTTP/1.1\r\n\r\n", Verdict::NotAllowed, false);
        row("lower case", "get / HTTP/1.1\r\n\r\n", Verdict::NotAllowed, false);
        row("GETS", "GETS / HTTP/1.1\r\n\r\n", Verdict::NotAllowed, false);
        row("no blank", "GARBAGEGARBAGE", Verdict::NotAllowed, false);
        // Here the headers did end, and it is the bytes after them, sent before any answer, that
        // turn Pass into Refused.
        row("a body", "GET / HTTP/1.1\r\nContent-Length: 2\r\n\r\nab", Verdict::Refused, true);
        row("a second request", "GET /a HTTP/1.1\r\n\r\nGET /b HTTP/1.1\r\n\r\n", Verdict::Refused, true);
        // The fixed text takes 23 bytes, 19 before the filler and 4 after it, so this request is
        // exactly 8192 bytes long. The next row has 8193 and is too large.
        row("8 KB of headers", "GET / HTTP/1.1\r\nX: " + QByteArray(8192 - 23, 'a') + "\r\n\r\n",
            Verdict::Pass, true);
        row("a byte more", "GET / HTTP/1.1\r\nX: " + QByteArray(8192 - 22, 'a') + "\r\n\r\n",
            Verdict::TooLarge, false);
        row("100 KB of headers", "GET / HTTP/1.1\r\nX: " + QByteArray(100 * 1024, 'a') + "\r\n\r\n",
            Verdict::TooLarge, false);
        row("many short headers", "GET / HTTP/1.1\r\n" + QByteArray("X: a\r\n").repeated(2000) + "\r\n",
            Verdict::TooLarge, false);
    }

    // Whether the bytes come at once or one at a time, the gate says the same.
    void theVerdictOnAWholeRequest() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, verdict);
        QFETCH(bool, ended);
        RequestGate whole;
        QCOMPARE(static_cast<int>(whole.Feed(std::string_view(bytes.constData(), bytes.size()))), verdict);
        QCOMPARE(whole.HeadEnded(), ended);
        RequestGate trickled;
        Verdict last = Verdict::Pass;
        // Only the last verdict is compared, so a refusal made early must be repeated for each
        // later byte.
        for (const char byte : bytes) last = trickled.Feed(std::string_view(&byte, 1));
        QCOMPARE(static_cast<int>(last), verdict);
        QCOMPARE(trickled.HeadEnded(), ended);
    }

    // Each request of a kept-alive connection has its own 8 KB; a refusal is final.
    void eachAnsweredRequestStartsAfresh() {
        RequestGate gate;
        // One request is 6023 bytes. Two together would pass 8192, so the loop succeeds only if
        // Answered resets the count.
        const QByteArray request = "GET / HTTP/1.1\r\nX: " + QByteArray(6000, 'a') + "\r\n\r\n";
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(gate.Feed(std::string_view(request.constData(), request.size())), Verdict::Pass);
            QVERIFY(gate.HeadEnded());
            gate.Answered();
            QVERIFY(!gate.HeadEnded());
        }
        QCOMPARE(gate.Feed("PUT / HTTP/1.1\r\n\r\n"), Verdict::NotAllowed);
        // After a refusal Answered must not reopen the gate: even a proper GET still gets
        // NotAllowed.
        gate.Answered();
        QCOMPARE(gate.Feed("GET / HTTP/1.1\r\n\r\n"), Verdict::NotAllowed);
    }
};

}  // namespace vesk

QTEST_GUILESS_MAIN(vesk::RequestGateTest)
#include "RequestGateTest.moc"
