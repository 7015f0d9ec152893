/*
 * Finds an address at which other devices can reach this machine and builds the page's link from
 * it. MachineAddresses turns what Qt reports into plain records, ChooseNetworkAddress ranks such
 * records without asking the system, and PageAddress writes a host into a URL. They share no
 * state, so the choice depends on nothing but the list passed in.
 */
#include "share/NetworkAddress.h"

#include <QHostAddress>
#include <QNetworkInterface>

namespace vesk {

namespace {

bool IsPrivateIpv4(const std::string& text) {
    const QHostAddress address(QString::fromStdString(text));
    for (const auto& [network, length] :
         {std::pair{"10.0.0.0", 8}, std::pair{"172.16.0.0", 12}, std::pair{"192.168.0.0", 16}})
        if (address.isInSubnet(QHostAddress(QString::fromLatin1(network)), length)) return true;
    return false;
}

}  // namespace

std::optional<std::string> ChooseNetworkAddress(const std::vector<InterfaceAddress>& addresses) {
    // The better kind first; within a kind the system's order.
    const auto first = [&](auto fits) -> std::optional<std::string> {
        for (const InterfaceAddress& a : addresses)
            if (a.up && !a.loopback && !a.linkLocal && fits(a)) return a.text;
        return std::nullopt;
    };
    if (auto chosen = first([](const InterfaceAddress& a) { return !a.ipv6 && IsPrivateIpv4(a.text); }))
        return chosen;
    if (auto chosen = first([](const InterfaceAddress& a) { return !a.ipv6; })) return chosen;
    return first([](const InterfaceAddress& a) { return a.ipv6; });
}

std::string PageAddress(const std::string& host, unsigned short port, const std::string& token) {
    const bool ipv6 = host.find(':') != std::string::npos;
    return "http://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port) + "/" + token + "/";
}

std::vector<InterfaceAddress> MachineAddresses() {
    std::vector<InterfaceAddress> addresses;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        // An interface can be switched on and still not be running, so both flags must be set.
        const bool up =
            flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning);
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            const QHostAddress ip = entry.ip();
            InterfaceAddress address;
            // Without the interface's scope: a link to send to a phone carries none.
            QHostAddress plain = ip;
            plain.setScopeId({});
            address.text = plain.toString().toStdString();
            address.ipv6 = ip.protocol() == QAbstractSocket::IPv6Protocol;
            // An ordinary address assigned to the loopback interface counts as loopback too.
            address.loopback = ip.isLoopback() || flags.testFlag(QNetworkInterface::IsLoopBack);
            address.linkLocal = ip.isLinkLocal();
            address.up = up;
            addresses.push_back(address);
        }
    }
    return addresses;
}

}  // namespace vesk
