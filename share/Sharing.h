#pragma once

#include "share/NetworkAddress.h"
#include "share/ShareServer.h"
#include "share/Snapshot.h"

#include <QHostAddress>
#include <QObject>
#include <functional>
#include <string>
#include <vector>

namespace vesk {

struct Battle;
class SettingsStore;

// Sharing the battle with the players' own screens, seen from the window: on or off (off at every
// start), the port, the common page's link, and the page kept up to date after every refresh.
class Sharing final : public QObject {
    Q_OBJECT
public:
    using AddressSource = std::function<std::vector<InterfaceAddress>()>;

    explicit Sharing(const Battle& battle, QObject* parent = nullptr);
    ~Sharing() override;

    // Where the port and the common page's token are kept from run to run; without it they last
    // the run.
    void UseSettings(SettingsStore& store);
    // Where the machine's addresses come from, and which address is listened on (every one unless
    // told): for a machine whose network is not the one it stands on, as in a test.
    void UseAddresses(AddressSource source, const QHostAddress& listenOn);

    // Starts serving the page on port (kept for the next time); "" or why it cannot.
    std::string TurnOn(int port);
    void TurnOff();
    bool On() const { return server_.Listening(); }
    // The port sharing runs on, or the one it would start on.
    int Port() const;
    // The common page's address, "" when this machine is on no network.
    std::string CommonAddress() const;
    // The address of a player's page.
    std::string LinkOf(const std::string& token) const;
    const std::string& CommonToken() const { return token_; }
    // The common page gets a new address: the old one stops working at once.
    void RenewCommonToken();
    int Screens() const { return screens_; }

    // The battle changed: every open page shows it as it is now.
    void Refresh();

signals:
    void screensChanged(int screens);

private:
    std::string Host() const;

    const Battle& battle_;
    ShareServer server_;
    SettingsStore* settings_ = nullptr;
    AddressSource addresses_ = MachineAddresses;
    QHostAddress listenOn_ = QHostAddress::Any;
    std::string token_;
    std::string host_;  // chosen when sharing starts, so that the address stays what was shown
    int port_;
    int screens_ = 0;
    ShareSnapshot shown_;
};

}  // namespace vesk
