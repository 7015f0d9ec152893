#pragma once

#include "share/PageServer.h"

#include <QObject>
#include <QThread>
#include <memory>
#include <mutex>

class QHostAddress;

namespace vesk {

struct ShareSnapshot;

// The players' page server seen from the window's thread: it runs on a thread of its own, so that
// the network never waits on the window nor the window on the network. Only snapshots cross over,
// made before and never changed after.
class ShareServer final : public QObject {
    Q_OBJECT
public:
    explicit ShareServer(PageServer::Limits limits = {}, QObject* parent = nullptr);
    ~ShareServer() override;

    // Starts listening on port of address with the battle as snapshot shows it; "" or why it
    // cannot. Already listening, it stops first.
    QString Start(const QHostAddress& address, quint16 port, std::shared_ptr<const ShareSnapshot> snapshot);
    // Stops listening and closes every connection.
    void Stop();
    bool Listening() const { return server_ != nullptr; }
    quint16 Port() const { return port_; }
    void Publish(std::shared_ptr<const ShareSnapshot> snapshot);
    // How many connections the server holds now; 0 when it is stopped.
    int Connections();

signals:
    // How many pages are open and following the battle.
    void screensChanged(int screens);

private:
    // The newest snapshot not yet taken by the server's thread. Commands may come faster than the
    // pages can be sent to: the server then skips to the newest, and no more than one waits.
    struct Mailbox {
        std::mutex mutex;
        std::shared_ptr<const ShareSnapshot> newest;
        bool posted = false;
    };

    PageServer::Limits limits_;
    std::shared_ptr<Mailbox> mailbox_ = std::make_shared<Mailbox>();
    QThread thread_;
    QObject* anchor_ = nullptr;  // lives on the server's thread: what runs there runs through it
    PageServer* server_ = nullptr;
    quint16 port_ = 0;
};

}  // namespace vesk
