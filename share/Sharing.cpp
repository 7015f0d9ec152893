/*
 * Switches sharing on and off and decides when the open pages need new data. TurnOn settles the
 * port and host, takes a snapshot of the battle and starts the server with it; Refresh later
 * publishes a new snapshot only if it differs from the last one. Port and token go to the settings
 * store once one is given.
 */
#include "share/Sharing.h"

#include "engine/PlayerToken.h"
#include "share/Tokens.h"
#include "storage/Settings.h"

namespace vesk {

Sharing::Sharing(const Battle& battle, QObject* parent)
    : QObject(parent), battle_(battle), token_(NewToken()), port_(kDefaultSharePort) {
    connect(&server_, &ShareServer::screensChanged, this, [this](int screens) {
        // A count queued before the server stopped may still arrive afterwards; it is then taken
        // as 0.
        screens_ = On() ? screens : 0;
        emit screensChanged(screens_);
    });
}

Sharing::~Sharing() = default;

void Sharing::UseSettings(SettingsStore& store) {
    settings_ = &store;
    port_ = ReadSharePort(store);
    const std::string token = ReadShareToken(store);
    // A well-formed stored token replaces the one made in the constructor, so links outlast a
    // restart; otherwise the new one is stored.
    if (IsPlayerToken(token))
        token_ = token;
    else
        WriteShareToken(store, token_);
}

void Sharing::UseAddresses(AddressSource source, const QHostAddress& listenOn) {
    addresses_ = std::move(source);
    listenOn_ = listenOn;
}

std::string Sharing::TurnOn(int port) {
    // This also clears host_, so that Host() below chooses an address afresh.
    TurnOff();
    port_ = port;
    if (settings_ != nullptr) WriteSharePort(*settings_, port);
    const std::string host = Host();
    if (host.empty())
        return "This computer is on no network. Connect it to the network the players' devices are on.";
    shown_ = MakeShareSnapshot(battle_, token_);
    const QString error =
        server_.Start(listenOn_, static_cast<quint16>(port), std::make_shared<const ShareSnapshot>(shown_));
    if (!error.isEmpty())
        return "Port " + std::to_string(port) + " cannot be used: " + error.toStdString() + ".";
    host_ = host;
    return "";
}

void Sharing::TurnOff() {
    server_.Stop();
    host_.clear();
}

int Sharing::Port() const {
    return On() ? server_.Port() : port_;
}

std::string Sharing::Host() const {
    if (!host_.empty()) return host_;
    return ChooseNetworkAddress(addresses_()).value_or("");
}

std::string Sharing::CommonAddress() const {
    return LinkOf(token_);
}

std::string Sharing::LinkOf(const std::string& token) const {
    const std::string host = Host();
    return host.empty() ? "" : PageAddress(host, static_cast<unsigned short>(Port()), token);
}

void Sharing::RenewCommonToken() {
    token_ = NewToken();
    if (settings_ != nullptr) WriteShareToken(*settings_, token_);
    Refresh();
}

void Sharing::Refresh() {
    if (!On()) return;
    ShareSnapshot snapshot = MakeShareSnapshot(battle_, token_);
    // Most refreshes change nothing the players see.
    if (snapshot == shown_) return;
    // The server gets its own copy, so replacing shown_ later never touches what its thread reads.
    shown_ = std::move(snapshot);
    server_.Publish(std::make_shared<const ShareSnapshot>(shown_));
}

}  // namespace vesk
