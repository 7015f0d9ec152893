/*
 * Runs the page server on a worker thread and hands it snapshots from the owner's thread. Start
 * builds the server there through an anchor object and waits for the outcome; Publish leaves a
 * snapshot in a mutex-guarded mailbox and queues one call to fetch it. Stop deletes the server on
 * its own thread before ending that thread.
 */
#include "share/ShareServer.h"

#include <QHostAddress>

namespace vesk {

ShareServer::ShareServer(PageServer::Limits limits, QObject* parent) : QObject(parent), limits_(limits) {
    thread_.setObjectName("VESK players' page");
}

ShareServer::~ShareServer() {
    Stop();
}

QString ShareServer::Start(const QHostAddress& address, quint16 port,
                           std::shared_ptr<const ShareSnapshot> snapshot) {
    Stop();
    anchor_ = new QObject;
    anchor_->moveToThread(&thread_);
    thread_.start();
    QString error;
    PageServer* server = nullptr;
    // Made on its own thread, so that every object of the library lives there.
    QMetaObject::invokeMethod(
        anchor_,
        [&] {
            server = new PageServer(limits_);
            server->Take(std::move(snapshot));
            error = server->Listen(address, port);
            if (!error.isEmpty()) {
                delete server;
                server = nullptr;
            }
        },
        Qt::BlockingQueuedConnection);
    // The failed server is already deleted here; Stop then ends the thread and frees the anchor.
    if (server == nullptr) {
        Stop();
        return error;
    }
    server_ = server;
    port_ = server_->Port();
    // What was waiting for a server that has gone waits no more.
    mailbox_ = std::make_shared<Mailbox>();
    connect(server_, &PageServer::screensChanged, this, &ShareServer::screensChanged, Qt::QueuedConnection);
    return {};
}

void ShareServer::Stop() {
    if (!thread_.isRunning()) return;
    PageServer* server = server_;
    server_ = nullptr;
    port_ = 0;
    // The wait matters: the server must be gone before quit() ends the event loop that runs this
    // call.
    QMetaObject::invokeMethod(
        anchor_, [server] { delete server; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    // Nothing runs on the finished thread any more.
    delete anchor_;
    anchor_ = nullptr;
    emit screensChanged(0);
}

void ShareServer::Publish(std::shared_ptr<const ShareSnapshot> snapshot) {
    if (server_ == nullptr) return;
    {
        const std::lock_guard lock(mailbox_->mutex);
        mailbox_->newest = std::move(snapshot);
        // The call already queued will find this newer snapshot: three quick publishes leave one
        // call, which takes the third.
        if (mailbox_->posted) return;
        mailbox_->posted = true;
    }
    QMetaObject::invokeMethod(
        server_,
        [server = server_, mailbox = mailbox_] {
            std::shared_ptr<const ShareSnapshot> newest;
            {
                const std::lock_guard lock(mailbox->mutex);
                newest = std::move(mailbox->newest);
                mailbox->posted = false;
            }
            if (newest != nullptr) server->Take(std::move(newest));
        },
        Qt::QueuedConnection);
}

int ShareServer::Connections() {
    if (server_ == nullptr) return 0;
    int connections = 0;
    PageServer* server = server_;
    // Blocks until the server's thread answers, which keeps the captured reference valid; calling
    // this from that thread would deadlock.
    QMetaObject::invokeMethod(
        server_, [server, &connections] { connections = server->Connections(); },
        Qt::BlockingQueuedConnection);
    return connections;
}

}  // namespace vesk
