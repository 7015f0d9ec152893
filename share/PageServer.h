#pragma once

#include "share/RequestGate.h"
#include "share/Snapshot.h"

#include <QAbstractHttpServer>
#include <QTimer>
#include <map>
#include <memory>
#include <string>

class QHostAddress;
class QTcpSocket;

namespace vesk {

// The players' page over HTTP, on the thread it was made on (never the window's). It reads only
// the snapshots it is given and guards the connection before the HTTP library parses a byte: at
// most 64 connections, a request's line and headers at most 8 KB, GET and HEAD only, no body, and
// a connection that has not finished a request within 30 s is dropped.
class PageServer final : public QAbstractHttpServer {
    Q_OBJECT
public:
    struct Limits {
        std::size_t connections = 64;
        int idleMs = 30000;
        int aliveMs = 10000;           // how often a page hears that its connection lives
        qint64 unsentBytes = 1 << 20;  // a page that reads slower than this is dropped
    };

    explicit PageServer(Limits limits);
    PageServer() : PageServer(Limits{}) {}
    ~PageServer() override;

    // Listens on port (0: any free one); "" or why it cannot.
    QString Listen(const QHostAddress& address, quint16 port);
    quint16 Port() const;
    // The battle as the players may now see it; every open page gets what changed for it.
    void Take(std::shared_ptr<const ShareSnapshot> snapshot);
    int Screens() const;
    // How many connections the server holds, pages and requests alike.
    int Connections() const;

signals:
    // How many pages are open and following the battle.
    void screensChanged(int screens);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    class Listener;
    struct Connection {
        RequestGate gate;
        QTimer* idle = nullptr;
        bool stream = false;
        bool closing = false;
        std::string token;
        quint64 order = 0;
    };

    void Accept(qintptr descriptor);
    void Guard(QTcpSocket* socket);
    void AwaitsBody(QTcpSocket* socket);
    void Refuse(QTcpSocket* socket, Connection& connection, RequestGate::Verdict verdict);
    static void Discard(QTcpSocket* socket);
    void Forget(QObject* socket);
    void Send(QTcpSocket* socket, const QByteArray& bytes);
    void Alive();
    void CountScreens();

    Limits limits_;
    Listener* listener_ = nullptr;
    std::map<QObject*, Connection> connections_;
    quint64 accepted_ = 0;
    std::shared_ptr<const ShareSnapshot> snapshot_;
    std::map<std::string, std::string> sent_;  // the last state each link's pages got
    QTimer alive_;
    int screens_ = 0;
};

}  // namespace vesk
