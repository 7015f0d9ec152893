#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QTcpSocket>
#include <QTest>
#include <memory>
#include <string>

namespace vesk::test {

// One connection to the players' page, as a browser or an attacker makes it: what it sends is
// written as given, what comes back is kept whole.
struct PageClient {
    QTcpSocket socket;
    QByteArray received;
    bool closed = false;

    explicit PageClient(quint16 port) {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
        QObject::connect(&socket, &QTcpSocket::disconnected, [this] { closed = true; });
        QObject::connect(&socket, &QTcpSocket::errorOccurred, [this] { closed = true; });
        socket.connectToHost(QHostAddress::LocalHost, port);
    }
    bool Connected(int ms = 5000) {
        return socket.state() == QAbstractSocket::ConnectedState || socket.waitForConnected(ms);
    }
    void Send(const QByteArray& bytes) {
        socket.write(bytes);
        socket.flush();
    }
    // Waits until the server closed the connection or a whole reply with a length has come.
    bool Answered(int ms = 5000) {
        QElapsedTimer timer;
        timer.start();
        while (!closed && !WholeReply() && timer.elapsed() < ms) QTest::qWait(5);
        return closed || WholeReply();
    }
    bool WholeReply() const {
        const qsizetype end = received.indexOf("\r\n\r\n");
        if (end < 0) return false;
        const QByteArray head = received.left(end).toLower();
        const qsizetype at = head.indexOf("content-length: ");
        if (at < 0) return false;
        const qsizetype length = head.mid(at + 16, head.indexOf("\r\n", at) - at - 16).toLongLong();
        return received.size() >= end + 4 + length;
    }
    int Status() const { return received.startsWith("HTTP/1.1 ") ? received.mid(9, 3).toInt() : 0; }
    QByteArray Body() const { return received.mid(received.indexOf("\r\n\r\n") + 4); }
};

inline QByteArray GetRequest(const std::string& path, const QByteArray& method = "GET") {
    return method + " " + QByteArray::fromStdString(path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

// A request on a connection of its own; the reply as it came.
inline std::unique_ptr<PageClient> AskPage(quint16 port, const QByteArray& request) {
    auto client = std::make_unique<PageClient>(port);
    if (!client->Connected()) return client;
    client->Send(request);
    client->Answered();
    return client;
}

}  // namespace vesk::test
