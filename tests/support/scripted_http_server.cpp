/*
 * Listens on a loopback port, over TLS if asked, and answers requests with what the test has set
 * up. Each connection goes to _serve(), which gathers bytes until parse() finds a whole request,
 * records it, emits requestReceived() and only then answers. _answer() sends a scripted reply or,
 * if a stream is set, hands the socket to _startStream(); a silent server records and sends
 * nothing. Signals drive it all, so an event loop must run, and url() needs start() first.
 */
#include "support/scripted_http_server.h"

#include <QSslServer>
#include <QTcpSocket>

namespace {

// The complete request in the buffer, or false while bytes are missing.
bool parse(const QByteArray &buffer, ScriptedHttpServer::Request &request)
{
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        return false;
    }
    // Splitting at the line feed leaves a carriage return on each line, which the trimming below
    // removes.
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> first = lines.first().trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0) {
            // Names are stored in lower case so that lookups do not depend on the client's
            // spelling; only the first colon separates, so a value may contain others.
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
    }
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    // The 4 is the blank line's "\r\n\r\n": a head ending at 50 with a body of 10 needs 64 bytes.
    if (buffer.size() < headEnd + 4 + length) {
        return false;
    }
    request.body = buffer.mid(headEnd + 4, length);
    return true;
}

QByteArray reasonPhrase(int status)
{
    return status < 300 ? "OK" : "Error";
}

} // namespace

ScriptedHttpServer::ScriptedHttpServer(QObject *parent) : QObject(parent)
{
    reply(200, "{}");
}

ScriptedHttpServer::~ScriptedHttpServer() = default;

bool ScriptedHttpServer::start(const QSslConfiguration *tls)
{
    if (tls) {
        auto server = std::make_unique<QSslServer>();
        server->setSslConfiguration(*tls);
        _server = std::move(server);
        _tls = true;
    } else {
        _server = std::make_unique<QTcpServer>();
    }
    // Over TLS a connection becomes pending only once its handshake has succeeded.
    connect(_server.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        // One signal can stand for several waiting connections, so the queue is emptied.
        while (QTcpSocket *socket = _server->nextPendingConnection()) {
            _serve(socket);
        }
    });
    // Port 0 lets the system choose a free one, which url() then reads back.
    return _server->listen(QHostAddress::LocalHost, 0);
}

QUrl ScriptedHttpServer::url() const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2").arg(_tls ? QStringLiteral("https") : QStringLiteral("http")).arg(_server->serverPort()));
}

void ScriptedHttpServer::_serve(QTcpSocket *socket)
{
    ++_connections;
    socket->setParent(this);
    // Shared with the handler below, so the bytes of a request that arrives in pieces last from
    // one readyRead to the next.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        Request request;
        if (!parse(*buffer, request)) {
            return;
        }
        buffer->clear();
        _requests.append(request);
        Q_EMIT requestReceived();
        if (!_silent) {
            _answer(socket, request);
        }
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

void ScriptedHttpServer::_answer(QTcpSocket *socket, const Request &request)
{
    if (_stream) {
        _startStream(socket);
        return;
    }
    const Reply answer = _script(request);
    QByteArray raw = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) + "\r\n";
    if (!answer.body.isEmpty()) {
        raw += "Content-Type: application/json\r\n";
    }
    raw += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n";
    for (const auto &[name, value] : answer.headers) {
        raw += name + ": " + value + "\r\n";
    }
    socket->write(raw + "\r\n" + answer.body);
    // Closes only after the bytes still queued have been sent.
    socket->disconnectFromHost();
}

// Writes the next piece each time the previous one has left, so the stream goes exactly as fast
// as the peer reads and stops as soon as the peer closes.
void ScriptedHttpServer::_startStream(QTcpSocket *socket)
{
    static const QByteArray piece(64 * 1024, ' ');
    // A copy, so a later change to _stream does not affect a stream already running.
    const Stream stream = *_stream;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(stream.status) + ' ' + reasonPhrase(stream.status)
                      + "\r\nContent-Type: application/json\r\n";
    head += stream.announcedLength ? "Content-Length: " + QByteArray::number(*stream.announcedLength) + "\r\n"
                                   : QByteArray("Connection: close\r\n");
    socket->write(head + "\r\n[");
    auto written = std::make_shared<qint64>(0);
    const auto writeNext = [this, socket, stream, written] {
        // bytesWritten may report part of a piece; waiting for an empty queue keeps at most one
        // piece in it.
        if (socket->bytesToWrite() > 0 || socket->state() != QAbstractSocket::ConnectedState) {
            return;
        }
        // Tested before each write, so whole pieces go out: a total of 100000 sends two, 131072
        // bytes.
        if (*written >= stream.totalBytes) {
            socket->disconnectFromHost();
            return;
        }
        socket->write(piece);
        *written += piece.size();
        _streamedBytes += piece.size();
    };
    connect(socket, &QTcpSocket::bytesWritten, this, writeNext);
    // If the head is still queued this call returns at once, and the signal for the head starts
    // the pieces.
    writeNext();
}
