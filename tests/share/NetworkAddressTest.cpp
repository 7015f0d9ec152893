/*
 * Checks how one address is picked from a machine's network interfaces and how a page address is
 * built from host, port and token. The picking and the formatting work on values given in the
 * test, so their results don't depend on the network; the last test reads the real interfaces of
 * the machine it runs on.
 */
#include "share/NetworkAddress.h"

#include <QTest>

namespace vesk {

class NetworkAddressTest : public QObject {
    Q_OBJECT

private slots:
    void thePlayersReachThisMachineAtItsBestAddress() {
        // The flags after the text mark, in order, IPv6, loopback, link-local and up.
        const InterfaceAddress loopback{"127.0.0.1", false, true, false, true};
        const InterfaceAddress loopback6{"::1", true, true, false, true};
        const InterfaceAddress home{"192.168.1.20", false, false, false, true};
        const InterfaceAddress office{"10.4.0.7", false, false, false, true};
        const InterfaceAddress docker{"172.17.0.1", false, false, false, true};
        const InterfaceAddress test{"192.0.2.2", false, false, false, true};
        const InterfaceAddress linkLocal{"169.254.3.4", false, false, true, true};
        const InterfaceAddress global6{"2001:db8::5", true, false, false, true};
        const InterfaceAddress linkLocal6{"fe80::1", true, false, true, true};
        InterfaceAddress down = home;
        down.text = "192.168.9.9";
        down.up = false;
        struct Case {
            std::vector<InterfaceAddress> addresses;
            std::optional<std::string> want;
        };
        // Position in the list does not decide alone: home is chosen although test stands before
        // it, and IPv4 test is chosen although global6 comes first. With office before home,
        // office is expected.
        const Case cases[] = {
            {{}, std::nullopt},
            {{loopback, loopback6}, std::nullopt},
            {{loopback, linkLocal, linkLocal6, down}, std::nullopt},
            {{loopback, test, home}, "192.168.1.20"},
            {{global6, test}, "192.0.2.2"},
            {{loopback, global6, linkLocal6}, "2001:db8::5"},
            {{office, home}, "10.4.0.7"},
            {{down, docker}, "172.17.0.1"},
        };
        for (const Case& c : cases) QCOMPARE(ChooseNetworkAddress(c.addresses), c.want);
    }

    void anAddressNamesHostPortAndToken() {
        QCOMPARE(PageAddress("192.168.1.20", 8150, "Tok"), std::string("http://192.168.1.20:8150/Tok/"));
        // The brackets keep the colons of an IPv6 host apart from the one before the port, which
        // is written even when it is 80.
        QCOMPARE(PageAddress("2001:db8::5", 80, "Tok"), std::string("http://[2001:db8::5]:80/Tok/"));
    }

    // The machine this runs on lists at least its loopback, and marks it so.
    void theMachineListsItsLoopback() {
        bool found = false;
        for (const InterfaceAddress& address : MachineAddresses())
            if (address.text == "127.0.0.1") found = address.loopback;
        QVERIFY(found);
    }
};

}  // namespace vesk

QTEST_GUILESS_MAIN(vesk::NetworkAddressTest)
#include "NetworkAddressTest.moc"
