/*
 * Carries one request over one socket, driven by socket signals. start() serializes the request
 * and connects; once the connection, or for https the handshake, is up, _send() writes it.
 * Incoming bytes go from _read() to the parser, and _settleIfParsed() turns its verdict into a
 * result. Success, time-out, socket error and refusal all end in _finish(), whose first call alone
 * counts.
 */
#include "core/network/http_exchange.h"

#include "core/network/http_syntax.h"

#include <QSslSocket>

namespace {

// What the socket may hold before it is read: the pace at which an answer comes in.
constexpr qint64 readPieceBytes = 64 * 1024;

// Host and port as the Host header gives them, the port only when it is not the scheme's own.
QByteArray hostHeader(const QUrl &url)
{
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    // Only an IPv6 address contains a colon; the brackets keep it apart from the port, as in
    // [::1]:8787.
    if (host.contains(':')) {
        host = '[' + host + ']';
    }
    const int defaultPort = url.scheme() == QLatin1String("https") ? 443 : 80;
    if (url.port(defaultPort) != defaultPort) {
        host += ':' + QByteArray::number(url.port());
    }
    return host;
}

QByteArray requestTarget(const QUrl &url)
{
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty()) {
        target = "/";
    }
    if (url.hasQuery()) {
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    }
    return target;
}

// The request as written on the connection, or nothing when a method, header name or value
// could break its lines.
std::optional<QByteArray> serialize(const OutgoingHttpRequest &request)
{
    if (!HttpSyntax::isToken(request.method)) {
        return std::nullopt;
    }
    QByteArray bytes = request.method + ' ' + requestTarget(request.url) + " HTTP/1.1\r\nHost: " + hostHeader(request.url) + "\r\n";
    for (const auto &[name, value] : request.headers) {
        if (!HttpSyntax::isToken(name) || !HttpSyntax::isFieldText(value)) {
            return std::nullopt;
        }
        bytes += name + ": " + value + "\r\n";
    }
    // "Connection: close" asks the server to hang up after its answer, which also ends a body sent
    // without a length.
    bytes += "Content-Length: " + QByteArray::number(request.body.size()) + "\r\nConnection: close\r\n\r\n";
    return bytes + request.body;
}

HttpExchange::Error errorOf(HttpResponseParser::Failure failure)
{
    switch (failure) {
    case HttpResponseParser::Failure::TooLarge:
        return HttpExchange::Error::TooLarge;
    case HttpResponseParser::Failure::Truncated:
        return HttpExchange::Error::Truncated;
    default:
        return HttpExchange::Error::Malformed;
    }
}

} // namespace

HttpExchange::HttpExchange(OutgoingHttpRequest request, std::chrono::milliseconds timeout, qint64 maxBodyBytes, QObject *parent)
    : QObject(parent), _request(std::move(request)), _timeout(timeout), _parser(maxBodyBytes, _request.method == "HEAD")
{
    // One timer serves the whole exchange: each sign of progress restarts it with the full
    // time-out.
    _idle.setSingleShot(true);
    connect(&_idle, &QTimer::timeout, this, [this] { _finish(Error::TimedOut, QStringLiteral("Le serveur ne répond plus")); });
}

void HttpExchange::start()
{
    const std::optional<QByteArray> bytes = serialize(_request);
    if (!bytes) {
        _finish(Error::InvalidRequest, QStringLiteral("Requête invalide"));
        return;
    }
    _requestBytes = *bytes;
    // Started before connecting, so a connection that never opens is given up too. Without a
    // time-out the timer stays inactive, and the isActive() tests keep it so.
    if (_timeout.count() > 0) {
        _idle.start(_timeout);
    }
    _connect();
}

void HttpExchange::_connect()
{
    const QString scheme = _request.url.scheme();
    const QString host = _request.url.host();
    if (scheme == QLatin1String("https")) {
        auto *socket = new QSslSocket(this);
        _watch(socket);
        socket->setPeerVerifyMode(QSslSocket::VerifyPeer);
        // Waits for encrypted, not connected: the request may carry a token and must not leave
        // before the certificate has been checked.
        connect(socket, &QSslSocket::encrypted, this, &HttpExchange::_send);
        socket->connectToHostEncrypted(host, quint16(_request.url.port(443)));
    } else if (scheme == QLatin1String("http")) {
        auto *socket = new QTcpSocket(this);
        _watch(socket);
        connect(socket, &QTcpSocket::connected, this, &HttpExchange::_send);
        socket->connectToHost(host, quint16(_request.url.port(80)));
    } else {
        _finish(Error::InvalidRequest, QStringLiteral("Adresse du serveur non prise en charge"));
    }
}

void HttpExchange::_watch(QTcpSocket *socket)
{
    _socket = socket;
    // With a bounded buffer the socket stops taking in data until _read() empties it, so a fast
    // server cannot fill memory ahead of the parser.
    socket->setReadBufferSize(readPieceBytes);
    const auto progressed = [this] {
        if (_idle.isActive()) {
            _idle.start();
        }
    };
    connect(socket, &QTcpSocket::connected, this, progressed);
    connect(socket, &QTcpSocket::bytesWritten, this, progressed);
    connect(socket, &QTcpSocket::readyRead, this, [this, progressed] {
        progressed();
        _read();
    });
    connect(socket, &QTcpSocket::disconnected, this, &HttpExchange::_onPeerClosed);
    connect(socket, &QTcpSocket::errorOccurred, this, &HttpExchange::_onSocketError);
}

void HttpExchange::_send()
{
    if (_idle.isActive()) {
        _idle.start();
    }
    _socket->write(std::exchange(_requestBytes, QByteArray()));
}

void HttpExchange::_read()
{
    // _finished is tested on each turn because feeding a piece may settle the exchange and abort
    // the socket.
    while (!_finished && _socket->bytesAvailable() > 0) {
        _parser.feed(_socket->read(readPieceBytes));
        _settleIfParsed();
    }
}

void HttpExchange::_onPeerClosed()
{
    // Bytes still in the buffer must reach the parser before it is told of the close; otherwise a
    // whole answer could be judged cut short.
    _read();
    if (!_finished) {
        _parser.finishOnClose();
        _settleIfParsed();
    }
}

void HttpExchange::_onSocketError(QAbstractSocket::SocketError error)
{
    // The server hanging up is reported as an error, yet it is the normal end of an answer without
    // a length, so the parser decides.
    if (error == QAbstractSocket::RemoteHostClosedError) {
        _onPeerClosed();
        return;
    }
    // What came before the error may already be the whole answer.
    _read();
    if (error == QAbstractSocket::SslHandshakeFailedError) {
        _finish(Error::Connection, QStringLiteral("Connexion sécurisée au serveur refusée : %1").arg(_socket->errorString()));
        return;
    }
    _finish(Error::Connection, QStringLiteral("Connexion au serveur impossible : %1").arg(_socket->errorString()));
}

void HttpExchange::_settleIfParsed()
{
    if (_parser.isComplete()) {
        _finish(Error::None);
    } else if (_parser.hasFailed()) {
        _finish(errorOf(_parser.failure()), _parser.errorMessage());
    }
}

// The connection is dropped at once: past a failure nothing more is read, and after a complete
// answer nothing more is expected.
void HttpExchange::_finish(Error error, const QString &message)
{
    if (_finished) {
        return;
    }
    _finished = true;
    _error = error;
    _errorString = message;
    _idle.stop();
    if (_socket) {
        // Disconnected before abort(), whose own disconnected signal would otherwise lead back
        // into _onPeerClosed().
        _socket->disconnect(this);
        _socket->abort();
    }
    // Queued, so that even a refusal inside start() is announced after start() has returned.
    QMetaObject::invokeMethod(this, &HttpExchange::finished, Qt::QueuedConnection);
}
