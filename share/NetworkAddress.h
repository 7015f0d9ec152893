#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vesk {

// One address of one of this machine's network interfaces.
struct InterfaceAddress {
    std::string text;  // as written in an address: "192.168.1.20", "fd00::2"
    bool ipv6 = false;
    bool loopback = false;
    bool linkLocal = false;  // 169.254.x.x and fe80::, which phones seldom reach
    bool up = true;          // the interface is up and running
};

// The address the players' devices reach this machine at: a private IPv4 address (home and
// convention networks), else any other IPv4 one, else a global IPv6 one; none on no network.
std::optional<std::string> ChooseNetworkAddress(const std::vector<InterfaceAddress>& addresses);

// The address of the page on that machine, e.g. "http://192.168.1.20:8150/<token>/"; an IPv6
// address goes in brackets.
std::string PageAddress(const std::string& host, unsigned short port, const std::string& token);

// This machine's addresses, as its system lists them now.
std::vector<InterfaceAddress> MachineAddresses();

}  // namespace vesk
