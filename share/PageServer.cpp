#include "share/PageServer.h"

#include "share/PageAnswer.h"

#include <sys/socket.h>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <set>

namespace vesk {

// Hands each new connection to the server before the HTTP library sees it, so that the guard's
// reading comes first and the count of connections stays the server's.
class PageServer::Listener final : public QTcpServer {
public:
    explicit Listener(PageServer& owner) : owner_(owner) {}
    void Add(QTcpSocket* socket) { addPendingConnection(socket); }

protected:
    void incomingConnection(qintptr descriptor) override { owner_.Accept(descriptor); }

private:
    PageServer& owner_;
};

namespace {

QByteArray Bytes(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

PageServer::PageServer(Limits limits) : limits_(limits) {
    alive_.setInterval(limits_.aliveMs);
    connect(&alive_, &QTimer::timeout, this, &PageServer::Alive);
}

PageServer::~PageServer() {
    alive_.stop();
    // Whoever listens hears that the server stopped; the count of pages closing one by one is noise.
    blockSignals(true);
    // The sockets, the listener's children, go while the records of them that their last signals
    // reach are still here.
    delete listener_;
}

QString PageServer::Listen(const QHostAddress& address, quint16 port) {
    auto* listener = new Listener(*this);
    if (!listener->listen(address, port)) {
        const QString error = listener->errorString();
        delete listener;
        return error.isEmpty() ? QStringLiteral("the port cannot be opened") : error;
    }
    listener_ = listener;
    bind(listener_);
    alive_.start();
    return {};
}

quint16 PageServer::Port() const {
    return listener_ != nullptr ? listener_->serverPort() : 0;
}

int PageServer::Screens() const {
    return screens_;
}

int PageServer::Connections() const {
    return static_cast<int>(connections_.size());
}

void PageServer::Accept(qintptr descriptor) {
    if (connections_.size() >= limits_.connections) {
        // Full: the connection waiting longest for its request makes room; the pages that follow
        // the battle are never pushed out.
        QObject* oldest = nullptr;
        quint64 order = 0;
        for (const auto& [socket, connection] : connections_)
            if (!connection.stream && (oldest == nullptr || connection.order < order)) {
                oldest = socket;
                order = connection.order;
            }
        if (oldest == nullptr) {
            QTcpSocket refused;
            if (refused.setSocketDescriptor(descriptor)) refused.abort();
            return;
        }
        auto* socket = static_cast<QTcpSocket*>(oldest);
        Forget(socket);
        socket->abort();
        socket->deleteLater();
    }
    auto* socket = new QTcpSocket(listener_);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    Connection& connection = connections_[socket];
    connection.order = ++accepted_;
    connection.idle = new QTimer(socket);
    connection.idle->setSingleShot(true);
    connection.idle->setInterval(limits_.idleMs);
    connect(connection.idle, &QTimer::timeout, socket, [this, socket] {
        Forget(socket);
        socket->abort();
        socket->deleteLater();
    });
    connection.idle->start();
    // Connected before the HTTP library connects its own reading: the guard sees every byte first.
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Guard(socket); });
    // After the library has read: headers that are complete but brought no request announced a body.
    connect(
        socket, &QTcpSocket::readyRead, socket, [this, socket] { AwaitsBody(socket); }, Qt::QueuedConnection);
    connect(socket, &QObject::destroyed, this, [this](QObject* gone) { Forget(gone); });
    connect(socket, &QTcpSocket::disconnected, socket, [this, socket] { Forget(socket); });
    listener_->Add(socket);
}

void PageServer::Guard(QTcpSocket* socket) {
    const auto found = connections_.find(socket);
    if (found == connections_.end()) return;
    Connection& connection = found->second;
    if (connection.closing) {
        Discard(socket);
        return;
    }
    const qint64 arrived = socket->bytesAvailable();
    // More than the gate allows is as bad as one byte too many: it needs to see no further.
    constexpr auto most = static_cast<qint64>(RequestGate::kMaxHead);
    const QByteArray bytes = socket->peek(std::min(arrived, most + 1));
    const RequestGate::Verdict verdict =
        connection.gate.Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (verdict == RequestGate::Verdict::Pass && arrived <= most) return;
    Refuse(socket, connection,
           verdict == RequestGate::Verdict::Pass ? RequestGate::Verdict::TooLarge : verdict);
}

void PageServer::AwaitsBody(QTcpSocket* socket) {
    const auto found = connections_.find(socket);
    if (found == connections_.end()) return;
    Connection& connection = found->second;
    if (!connection.closing && !connection.stream && connection.gate.HeadEnded())
        Refuse(socket, connection, RequestGate::Verdict::Refused);
}

void PageServer::Refuse(QTcpSocket* socket, Connection& connection, RequestGate::Verdict verdict) {
    // The library must not read what was refused.
    QObject::disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    connection.closing = true;
    if (connection.stream) {
        connection.stream = false;
        CountScreens();
    }
    // One that never reads its refusal is dropped as any idle one.
    connection.idle->start();
    Discard(socket);
    socket->write(Bytes(RefusalText(verdict)));
    // Closed at once, a connection still sending would be reset and the refusal lost with it: the
    // sending side is closed once the refusal is out, the rest is read and thrown away until the
    // client closes or falls idle.
    connect(socket, &QTcpSocket::bytesWritten, socket, [socket] {
        if (socket->bytesToWrite() == 0 && socket->socketDescriptor() != -1)
            ::shutdown(static_cast<int>(socket->socketDescriptor()), SHUT_WR);
    });
    socket->flush();
}

void PageServer::Discard(QTcpSocket* socket) {
    // What the library read of a request it did not finish is kept until the request ends.
    if (socket->isTransactionStarted()) socket->commitTransaction();
    socket->readAll();
}

bool PageServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    const auto found = connections_.find(socket);
    if (found == connections_.end()) return true;
    Connection& connection = found->second;
    const auto method = request.method();
    const bool head = method == QHttpServerRequest::Method::Head;
    if (!(head || method == QHttpServerRequest::Method::Get)) {
        Refuse(socket, connection, RequestGate::Verdict::NotAllowed);
        return true;
    }
    if (!request.body().isEmpty()) {
        Refuse(socket, connection, RequestGate::Verdict::Refused);
        return true;
    }
    const std::string path = request.url().path(QUrl::FullyEncoded).toStdString();
    const PageReply reply =
        snapshot_ != nullptr && !connection.gate.Encoded() ? AnswerRequest(path, *snapshot_) : NoPage();
    Send(socket, Bytes(ReplyText(reply, head)));
    if (reply.stream && !head) {
        connection.stream = true;
        connection.token = reply.token;
        connection.idle->stop();
        sent_.emplace(reply.token, PageState(*snapshot_, reply.token));
        CountScreens();
    } else {
        connection.gate.Answered();
        connection.idle->start();
    }
    return true;
}

void PageServer::missingHandler(const QHttpServerRequest&, QTcpSocket* socket) {
    const auto found = connections_.find(socket);
    if (found != connections_.end() && !found->second.closing)
        Refuse(socket, found->second, RequestGate::Verdict::Refused);
}

void PageServer::Forget(QObject* socket) {
    const auto found = connections_.find(socket);
    if (found == connections_.end()) return;
    const bool stream = found->second.stream;
    connections_.erase(found);
    if (stream) CountScreens();
}

void PageServer::Send(QTcpSocket* socket, const QByteArray& bytes) {
    // A page that does not read what it is sent would hold it all in memory.
    if (socket->bytesToWrite() > limits_.unsentBytes) {
        Forget(socket);
        socket->abort();
        socket->deleteLater();
        return;
    }
    socket->write(bytes);
}

void PageServer::Take(std::shared_ptr<const ShareSnapshot> snapshot) {
    snapshot_ = std::move(snapshot);
    // One message per link whose state changed, shared by every page of that link.
    std::map<std::string, QByteArray> messages;
    for (auto entry = sent_.begin(); entry != sent_.end();) {
        std::string state = PageState(*snapshot_, entry->first);
        if (state.empty()) {
            entry = sent_.erase(entry);
            continue;
        }
        if (state != entry->second) {
            messages.emplace(entry->first, Bytes(StreamMessage(state)));
            entry->second = std::move(state);
        }
        ++entry;
    }
    std::vector<std::pair<QTcpSocket*, QByteArray>> sends;
    std::vector<QTcpSocket*> revoked;
    for (const auto& [object, connection] : connections_) {
        if (!connection.stream) continue;
        auto* socket = static_cast<QTcpSocket*>(object);
        if (sent_.count(connection.token) == 0)
            revoked.push_back(socket);
        else if (const auto message = messages.find(connection.token); message != messages.end())
            sends.emplace_back(socket, message->second);
    }
    for (const auto& [socket, message] : sends) Send(socket, message);
    // A revoked link ends its pages at once.
    for (QTcpSocket* socket : revoked) {
        Forget(socket);
        socket->disconnectFromHost();
    }
}

void PageServer::Alive() {
    const QByteArray alive = Bytes(StreamAlive());
    std::vector<QTcpSocket*> streams;
    for (const auto& [socket, connection] : connections_)
        if (connection.stream) streams.push_back(static_cast<QTcpSocket*>(socket));
    for (QTcpSocket* socket : streams) Send(socket, alive);
}

void PageServer::CountScreens() {
    int screens = 0;
    for (const auto& [socket, connection] : connections_) screens += connection.stream ? 1 : 0;
    if (screens == screens_) return;
    screens_ = screens;
    emit screensChanged(screens_);
}

}  // namespace vesk
