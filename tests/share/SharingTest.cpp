#include "engine/Battle.h"
#include "engine/PlayerToken.h"
#include "share/Sharing.h"
#include "support/MemoryStore.h"
#include "ui/support/PageClient.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

namespace vesk {

using test::AskPage;
using test::GetRequest;
using test::PageClient;

namespace {

// A machine on a network whose address reaches this one: the test's own.
std::vector<InterfaceAddress> OnANetwork() {
    return {{"127.0.0.1", false, false, false, true}};
}

}  // namespace

class SharingTest : public QObject {
    Q_OBJECT

private:
    Battle battle_;

    void Stage() {
        battle_ = Battle{};
        battle_.State.Phase = 112;
        Combatant& c = battle_.combatant(++battle_.CombatantCount);
        c.Name = "Tomas";
        c.CurHp = c.OptHp = 30;
        c.NextAction = 120;
        battle_.State.Acting_Combatant = 1;
    }
    static quint16 PortOf(const Sharing& sharing) { return static_cast<quint16>(sharing.Port()); }

private slots:
    void init() { Stage(); }

    // Off at every start, whatever the settings hold; on, it serves the common page at the
    // address it shows; off again, nothing answers.
    void sharingStartsOffAndServesOnlyWhileOn() {
        test::MemoryStore store;
        store.values["Share/Port"] = "8150";
        Sharing sharing(battle_);
        sharing.UseSettings(store);
        sharing.UseAddresses(OnANetwork, QHostAddress::LocalHost);
        QVERIFY(!sharing.On());
        QCOMPARE(sharing.Port(), 8150);
        QCOMPARE(sharing.TurnOn(0), std::string());
        QVERIFY(sharing.On());
        const quint16 port = PortOf(sharing);
        QVERIFY(port != 0);
        const std::string address = sharing.CommonAddress();
        QCOMPARE(address, "http://127.0.0.1:" + std::to_string(port) + "/" + sharing.CommonToken() + "/");
        QVERIFY(IsPlayerToken(sharing.CommonToken()));
        const auto page = AskPage(port, GetRequest("/" + sharing.CommonToken() + "/state"));
        QCOMPARE(page->Status(), 200);
        QVERIFY(page->Body().contains("\"now\":\"Tomas\""));
        // The port is kept, the state of sharing is not.
        QCOMPARE(store.values["Share/Port"], std::string("0"));
        QCOMPARE(store.values["Share/Token"], sharing.CommonToken());
        QCOMPARE(store.values.size(), std::size_t{2});

        sharing.TurnOff();
        QVERIFY(!sharing.On());
        PageClient late(port);
        QTRY_VERIFY(late.closed);
        QVERIFY(late.received.isEmpty());
    }

    // The common page's token outlives the run, so that a bookmark works next session; a broken
    // one in the settings is replaced.
    void theCommonLinkIsKeptFromRunToRun() {
        test::MemoryStore store;
        std::string first;
        {
            Sharing sharing(battle_);
            sharing.UseSettings(store);
            first = sharing.CommonToken();
        }
        Sharing again(battle_);
        again.UseSettings(store);
        QCOMPARE(again.CommonToken(), first);
        store.values["Share/Token"] = "../../etc";
        Sharing broken(battle_);
        broken.UseSettings(store);
        QVERIFY(IsPlayerToken(broken.CommonToken()));
        QCOMPARE(store.values["Share/Token"], broken.CommonToken());
    }

    void sharingSaysWhyItCannotStart() {
        Sharing sharing(battle_);
        sharing.UseAddresses(
            [] {
                return std::vector<InterfaceAddress>{{"127.0.0.1", false, true, false, true}};
            },
            QHostAddress::LocalHost);
        QCOMPARE(
            sharing.TurnOn(0),
            std::string(
                "This computer is on no network. Connect it to the network the players' devices are on."));
        QVERIFY(!sharing.On());
        QCOMPARE(sharing.CommonAddress(), std::string());

        QTcpServer taken;
        QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
        sharing.UseAddresses(OnANetwork, QHostAddress::LocalHost);
        const std::string error = sharing.TurnOn(taken.serverPort());
        QVERIFY2(error.rfind("Port " + std::to_string(taken.serverPort()) + " cannot be used: ", 0) == 0,
                 error.c_str());
        QVERIFY(!sharing.On());
        QCOMPARE(sharing.Port(), static_cast<int>(taken.serverPort()));  // kept, to be changed in the dialog
    }

    // Each refresh that changes what the players see reaches every open page; one that changes
    // nothing of it sends nothing. A new common link ends the pages of the old one.
    void pagesFollowTheRefreshesThatChangeWhatPlayersSee() {
        Sharing sharing(battle_);
        sharing.UseAddresses(OnANetwork, QHostAddress::LocalHost);
        QCOMPARE(sharing.TurnOn(0), std::string());
        QSignalSpy screens(&sharing, &Sharing::screensChanged);
        const std::string old = sharing.CommonToken();
        PageClient page(PortOf(sharing));
        QVERIFY(page.Connected());
        page.Send(GetRequest("/" + old + "/events"));
        QTRY_COMPARE(page.received.count("data: {"), 1);
        QTRY_COMPARE(sharing.Screens(), 1);
        QCOMPARE(screens.last().at(0).toInt(), 1);

        battle_.combatant(1).Notes = "The players never see notes";
        battle_.combatant(1).Attacks = "Sword 80";
        sharing.Refresh();
        battle_.combatant(1).CurHp = 5;
        sharing.Refresh();
        QTRY_COMPARE(page.received.count("data: {"), 2);
        QVERIFY(page.received.contains("Near death"));
        QTest::qWait(100);
        QCOMPARE(page.received.count("data: {"), 2);
        QVERIFY(!page.received.contains("notes") && !page.received.contains("Sword"));

        sharing.RenewCommonToken();
        QVERIFY(sharing.CommonToken() != old);
        QTRY_VERIFY(page.closed);
        QTRY_COMPARE(sharing.Screens(), 0);
        QCOMPARE(AskPage(PortOf(sharing), GetRequest("/" + old + "/state"))->Status(), 404);
        QCOMPARE(AskPage(PortOf(sharing), GetRequest("/" + sharing.CommonToken() + "/state"))->Status(), 200);
    }
};

}  // namespace vesk

QTEST_GUILESS_MAIN(vesk::SharingTest)
#include "SharingTest.moc"
