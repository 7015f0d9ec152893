/*
 * Tests the replies of the players' page without opening a socket: a battle becomes a snapshot, a
 * request path and the snapshot give a reply, and the reply becomes HTTP text. The tests check
 * that a path opens something only when its token and the rest match exactly, that each link gets
 * its own card, and that hidden names, numbers and events stay out of the replies. Refusals,
 * headers, body framing and the tokens themselves are checked too. Each test builds its own
 * snapshots, so none depends on another having run.
 */
#include "engine/Battle.h"
#include "engine/PlayerToken.h"
#include "share/PageAnswer.h"
#include "share/PageFiles.h"
#include "share/Snapshot.h"
#include "share/Tokens.h"
#include "support/LinkedBattle.h"

#include <QTest>
#include <set>

namespace vesk {

namespace {

using test::LinkedBattle;
const std::string& kCommon = test::kCommonToken;
const std::string& kTomas = test::kTomasToken;
const std::string& kIlse = test::kIlseToken;
const std::string& kHidden = test::kHiddenToken;

Battle Linked() {
    return LinkedBattle();
}

// Gives QCOMPARE a type whose two values it prints when they differ. With head set, the text is
// the answer to a HEAD request, which ends after the headers.
QByteArray Text(const PageReply& reply, bool head = false) {
    return QByteArray::fromStdString(ReplyText(reply, head));
}

}  // namespace

class PageAnswerTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls the function with the _data suffix first, then runs the test of the same name
    // once for each row. The path serves as the row's name too, so a failure names the address
    // that caused it.
    void everyAddressWithoutAValidTokenIsTheSame404_data() {
        QTest::addColumn<QString>("path");
        const QString tomas = QString::fromStdString(kTomas);
        // Valid tokens here have 22 characters and are compared with their case. Paths are matched
        // as they arrive: "/../" is not resolved, even when it leads to another valid token, "%43"
        // is not decoded to "C", and "?x" is not cut off. A right token followed by an unknown
        // name, or by a known name with an extra slash, fails as well.
        for (const QString& path : {QString(""),
                                    QString("/"),
                                    QString("/index.html"),
                                    QString("/favicon.ico"),
                                    QString("/events"),
                                    QString("/state"),
                                    QString("//"),
                                    QString("/CommonCommonCommonCom/"),  // one character short
                                    QString("/CommonCommonCommonCommX/"),
                                    QString("/commonCommonCommonComm/"),
                                    QString("/CommonCommonCommonComm/../") + tomas + "/",
                                    QString("/CommonCommonCommonComm/%2e%2e/"),
                                    QString("/CommonCommonCommonComm/nothing"),
                                    QString("/CommonCommonCommonComm/page.js/"),
                                    QString("/CommonCommonCommonComm//"),
                                    QString("/CommonCommonCommonComm/state/"),
                                    QString("/%43ommonCommonCommonComm/"),
                                    QString("/../CommonCommonCommonComm/"),
                                    QString("/CommonCommonCommonComm%2F"),
                                    QString("CommonCommonCommonComm/"),
                                    QString("/CommonCommonCommonComm/events?x"),
                                    QString("/") + tomas + "/index.html",
                                    QString("/HiddenHiddenHiddenHidd/x")})
            QTest::newRow(path.toUtf8().constData()) << path;
    }

    void everyAddressWithoutAValidTokenIsTheSame404() {
        QFETCH(QString, path);
        const ShareSnapshot snapshot = MakeShareSnapshot(Linked(), kCommon);
        const PageReply reply = AnswerRequest(path.toStdString(), snapshot);
        QCOMPARE(reply.status, 404);
        QVERIFY(!reply.stream);
        // The whole text is compared, not just the status, so the reply cannot tell someone who
        // guesses whether the token was right and only the rest of the path wrong. The HEAD form
        // must match as well.
        QCOMPARE(Text(reply), Text(AnswerRequest("/nothing-at-all", snapshot)));
        QCOMPARE(Text(reply, true), Text(AnswerRequest("/nothing-at-all", snapshot), true));
    }

    void eachLinkServesThePageItsStateAndItsStream() {
        const ShareSnapshot snapshot = MakeShareSnapshot(Linked(), kCommon);
        for (const std::string& token : {kCommon, kTomas, kHidden}) {
            const std::string base = "/" + token + "/";
            const PageReply page = AnswerRequest(base, snapshot);
            QCOMPARE(page.status, 200);
            QCOMPARE(page.contentType, std::string("text/html; charset=utf-8"));
            QCOMPARE(page.body, std::string(PageHtml()));
            QCOMPARE(AnswerRequest(base + "page.css", snapshot).body, std::string(PageCss()));
            QCOMPARE(AnswerRequest(base + "page.js", snapshot).contentType,
                     std::string("text/javascript; charset=utf-8"));
            QCOMPARE(AnswerRequest(base + "icon.svg", snapshot).body, std::string(PageIcon()));
            const PageReply state = AnswerRequest(base + "state", snapshot);
            QCOMPARE(state.body, PageState(snapshot, token));
            const PageReply events = AnswerRequest(base + "events", snapshot);
            // A stream's first bytes already hold the current state, so a page has something to
            // show as soon as it connects. The retry field asks the browser to wait 2000 ms before
            // reconnecting, and the blank line ends the message. The reply keeps its token, which
            // tells whose state the stream carries.
            QVERIFY(events.stream);
            QCOMPARE(events.token, token);
            QCOMPARE(events.body, "retry: 2000\n\ndata: " + PageState(snapshot, token) + "\n\n");
            // The link without its last slash leads to the page, whose files are found beside it.
            const PageReply bare = AnswerRequest("/" + token, snapshot);
            QCOMPARE(bare.status, 308);
            // The location is a path without a host, so it holds for whichever address the player
            // used.
            QCOMPARE(bare.location, base);
        }
    }

    // The common page shows no card; a player's link shows its own card and no one else's; a hidden
    // combatant's link shows the common page and nothing of it.
    void aLinkShowsItsOwnCardAndNoOneElses() {
        const ShareSnapshot snapshot = MakeShareSnapshot(Linked(), kCommon);
        const std::string common = PageState(snapshot, kCommon);
        QVERIFY(common.find("\"card\":null") != std::string::npos);
        const std::string tomas = PageState(snapshot, kTomas);
        QVERIFY(tomas.find("\"name\":\"Tomas\"") != std::string::npos);
        QVERIFY(tomas.find("23 of 40") != std::string::npos);
        QVERIFY(tomas.find("4 a round") != std::string::npos);
        // Both hits are out of 40, so the current value tells the cards apart: 23 for Tomas, 17
        // for Ilse.
        QVERIFY(tomas.find("17 of 40") == std::string::npos);  // Ilse's hits
        const std::string ilse = PageState(snapshot, kIlse);
        QVERIFY(ilse.find("17 of 40") != std::string::npos);
        QVERIFY(ilse.find("23 of 40") == std::string::npos);
        // Comparing the whole string proves that no other field slips in. The card is an object
        // with shown set to false, unlike the null of the common page, so the two cases can be
        // told apart.
        QCOMPARE(PageState(snapshot, kHidden), "{\"view\":" + snapshot.view + ",\"card\":{\"shown\":false}}");
        // An unknown token gives an empty string, not the common view.
        QCOMPARE(PageState(snapshot, "NobodyNobodyNobodyNobo"), std::string());
    }

    // Whatever is asked with whatever link, nothing of the hidden combatant or of the event leaves.
    void noReplyCarriesAHiddenNameNumberOrEvent() {
        Battle battle = Linked();
        // The snapshot is made anew for each value, because it is taken from the battle as it
        // stands at that moment. Five values, five tokens and eight endings make 200 replies.
        for (const int acting : {1, 2, 3, -1, 0}) {
            battle.State.Acting_Combatant = acting;
            const ShareSnapshot snapshot = MakeShareSnapshot(battle, kCommon);
            for (const std::string& token : {kCommon, kTomas, kIlse, kHidden, std::string("x")})
                for (const char* rest :
                     {"", "/", "/state", "/events", "/page.js", "/page.css", "/icon.svg", "/x"}) {
                    const std::string reply = ReplyText(AnswerRequest("/" + token + rest, snapshot), false);
                    // The helper returns the secret it found, or an empty string for none, so the
                    // failure message can name it.
                    const std::string secret = test::LinkedSecretIn(reply);
                    QVERIFY2(secret.empty(), (token + rest + ": " + secret).c_str());
                }
        }
    }

    void everyReplyCarriesTheSecurityHeadersAndNoCookie() {
        const ShareSnapshot snapshot = MakeShareSnapshot(Linked(), kCommon);
        std::vector<std::string> replies;
        for (const char* rest : {"/", "/state", "/events", "/page.js", "/x"})
            replies.push_back(ReplyText(AnswerRequest("/" + kCommon + rest, snapshot), false));
        // The link without its slash adds the redirect to the replies checked, here in its HEAD
        // form.
        replies.push_back(ReplyText(AnswerRequest("/" + kCommon, snapshot), true));
        for (const auto verdict : {RequestGate::Verdict::NotAllowed, RequestGate::Verdict::TooLarge,
                                   RequestGate::Verdict::Refused})
            replies.push_back(RefusalText(verdict));
        for (const std::string& reply : replies) {
            // The cut drops the blank line and the line end before it, so text in the body can
            // neither satisfy nor fail the checks. A header searched for with its closing "\r\n"
            // must therefore not be the last one.
            const std::string head = reply.substr(0, reply.find("\r\n\r\n"));
            for (const char* header : {"\r\nContent-Security-Policy: default-src 'self';",
                                       "\r\nX-Content-Type-Options: nosniff\r\n",
                                       "\r\nReferrer-Policy: no-referrer\r\n", "\r\nCache-Control: no-store"})
                QVERIFY2(head.find(header) != std::string::npos, (head + " lacks " + header).c_str());
            for (const char* banned : {"Set-Cookie", "Server:", "VESK", "Qt"})
                QVERIFY2(head.find(banned) == std::string::npos, (head + " has " + banned).c_str());
        }
        // rfind with position 0 looks only at the start of the text, so this is a prefix test.
        QVERIFY(
            RefusalText(RequestGate::Verdict::NotAllowed).rfind("HTTP/1.1 405 Method Not Allowed\r\n", 0) ==
            0);
        QVERIFY(RefusalText(RequestGate::Verdict::NotAllowed).find("\r\nAllow: GET, HEAD\r\n") !=
                std::string::npos);
        QVERIFY(RefusalText(RequestGate::Verdict::TooLarge).rfind("HTTP/1.1 431 ", 0) == 0);
        QVERIFY(RefusalText(RequestGate::Verdict::Refused).rfind("HTTP/1.1 400 ", 0) == 0);
    }

    // A HEAD has the GET's headers and no body; a stream has no length, it lasts as its connection.
    void headAndStreamsFrameTheirBodies() {
        const ShareSnapshot snapshot = MakeShareSnapshot(Linked(), kCommon);
        const PageReply page = AnswerRequest("/" + kCommon + "/", snapshot);
        const std::string get = ReplyText(page, false);
        const std::string head = ReplyText(page, true);
        // This equality also requires the HEAD text to end with the blank line, since the body
        // follows it directly.
        QCOMPARE(get, head + page.body);
        QVERIFY(head.find("Content-Length: " + std::to_string(page.body.size()) + "\r\n") !=
                std::string::npos);
        const std::string stream = ReplyText(AnswerRequest("/" + kCommon + "/events", snapshot), false);
        QVERIFY(stream.find("Content-Length") == std::string::npos);
        QVERIFY(stream.find("Content-Type: text/event-stream") != std::string::npos);
    }

    // A snapshot holds the cards of real tokens only: a broken one from a hand-edited side file
    // opens nothing.
    void onlyWellFormedTokensOpenAPage() {
        Battle battle = Linked();
        battle.combatant(4).PlayerToken = "short";
        const ShareSnapshot snapshot = MakeShareSnapshot(battle, kCommon);
        // Three cards remain: the token "short" on combatant 4 adds none.
        QCOMPARE(snapshot.cards.size(), std::size_t{3});
        QCOMPARE(AnswerRequest("/short/", snapshot).status, 404);
        // With an empty common token the common page is closed, even to a request with the usual
        // token.
        QCOMPARE(AnswerRequest("/" + kCommon + "/", MakeShareSnapshot(battle, "")).status, 404);
    }

    void tokensAreRandomAndComparedWhole() {
        std::set<std::string> seen;
        for (int i = 0; i < 1000; ++i) {
            const std::string token = NewToken();
            QVERIFY2(IsPlayerToken(token), token.c_str());
            seen.insert(token);
        }
        QCOMPARE(seen.size(), std::size_t{1000});
        // Six random bits a place, and two in the last one.
        std::set<char> first, last;
        // Twenty-one places of 6 bits and a last one of 2 make 128 bits. The last place can thus
        // take only 4 values, while the first can take 64; asking for more than 56 leaves room for
        // chance over 1000 tokens.
        for (const std::string& token : seen) {
            first.insert(token.front());
            last.insert(token.back());
        }
        QVERIFY(first.size() > 56);
        QCOMPARE(last.size(), std::size_t{4});
        QVERIFY(SameToken(kCommon, kCommon));
        QVERIFY(!SameToken(kCommon, kTomas));
        // A token that is the beginning of the other must not match, whichever of the two is
        // shorter.
        QVERIFY(!SameToken(kCommon, kCommon.substr(0, 21)));
        QVERIFY(!SameToken(kCommon, kCommon + "x"));
        QVERIFY(!SameToken("", kCommon));
        // The last two texts have the right length of 22 and fail only by their characters, a
        // slash and spaces; the one before them is a well-formed token with "=" padding added.
        for (const char* text :
             {"", "short", "CommonCommonCommonComm=", "CommonCommonCommonCom/", "Common Common Common C"})
            QVERIFY2(!IsPlayerToken(text), text);
    }
};

}  // namespace vesk

QTEST_GUILESS_MAIN(vesk::PageAnswerTest)
#include "PageAnswerTest.moc"
