/*
 * Accepts connections on a port the system picks, collects what each socket sends until a request
 * is whole, records it and writes back the answer set at that moment. The port is known only once
 * start() has succeeded, so url() has to be asked after it, and a test sets the answer before its
 * request goes out.
 */
#include "raw_http_server.h"

#include <QTcpSocket>

#include <memory>

namespace {

// The length of the request in the buffer once it is all there: head, blank line and body.
std::optional<qsizetype> requestLength(const QByteArray &buffer)
{
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        return std::nullopt;
    }
    qsizetype bodyLength = 0;
    for (const QByteArray &line : buffer.left(headEnd).split('\n')) {
        if (line.toLower().startsWith("content-length:")) {
            // The name with its colon is 15 characters; trimmed() also drops the carriage return
            // left by splitting at the line feed.
            bodyLength = line.mid(15).trimmed().toLongLong();
        }
    }
    const qsizetype length = headEnd + 4 + bodyLength;
    return buffer.size() >= length ? std::optional(length) : std::nullopt;
}

} // namespace

bool RawHttpServer::start()
{
    connect(&_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *socket = _server.nextPendingConnection()) {
            _serve(socket);
        }
    });
    return _server.listen(QHostAddress::LocalHost, 0);
}

QUrl RawHttpServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(_server.serverPort()));
}

void RawHttpServer::_serve(QTcpSocket *socket)
{
    socket->setParent(this);
    // Held by the handler, so each connection gathers its own bytes from one call to the next.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        const std::optional<qsizetype> length = requestLength(*buffer);
        if (!length) {
            return;
        }
        _requests.append(buffer->left(*length));
        buffer->clear();
        socket->write(_answer);
        if (_close) {
            socket->disconnectFromHost();
        }
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}
