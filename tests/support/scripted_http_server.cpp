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
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> first = lines.first().trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0) {
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
    }
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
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
        while (QTcpSocket *socket = _server->nextPendingConnection()) {
            _serve(socket);
        }
    });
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
        if (_silent) {
            return;
        }
        const Reply answer = _script(request);
        QByteArray raw = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) + "\r\n";
        if (!answer.body.isEmpty()) {
            raw += "Content-Type: application/json\r\n";
        }
        raw += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n";
        socket->write(raw + answer.body);
        socket->disconnectFromHost();
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}
