#pragma once

#include "core/network/outgoing_http_request.h"
#include "core/network/http_response_parser.h"

#include <QAbstractSocket>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <optional>

class QTcpSocket;

// One HTTP/1.1 request and its answer over a connection of its own, closed once the answer is
// read. For https the server's certificate is checked against the system's authorities and the
// host name, and any error ends the exchange. Nothing is followed or retried, and the answer is
// read through HttpResponseParser, so every status has its body bounded the same way.
// Without progress for the time-out (connecting, the handshake, or any wait for data) it is given up.
class HttpExchange : public QObject {
    Q_OBJECT
public:
    enum class Error { None, InvalidRequest, Connection, TimedOut, Malformed, TooLarge, Truncated };

    // A time-out of zero or less means none.
    HttpExchange(OutgoingHttpRequest request, std::chrono::milliseconds timeout, qint64 maxBodyBytes, QObject *parent = nullptr);

    // Connects and sends the request; one whose method or headers could break its lines is
    // refused without connecting. `finished` follows, always from the event loop.
    void start();

    bool isFinished() const { return _finished; }
    Error error() const { return _error; }
    // Why it failed, in French.
    const QString &errorString() const { return _errorString; }
    // Known once the head of the answer has been read, even when its body then failed.
    std::optional<int> statusCode() const { return _parser.statusCode(); }
    QByteArray takeBody() { return _parser.takeBody(); }

Q_SIGNALS:
    void finished();

private:
    void _connect();
    void _watch(QTcpSocket *socket);
    void _send();
    void _read();
    void _onPeerClosed();
    void _onSocketError(QAbstractSocket::SocketError error);
    void _settleIfParsed();
    void _finish(Error error, const QString &message = {});

    OutgoingHttpRequest _request;
    QByteArray _requestBytes;
    std::chrono::milliseconds _timeout;
    HttpResponseParser _parser;
    QTcpSocket *_socket = nullptr;
    QTimer _idle;
    bool _finished = false;
    Error _error = Error::None;
    QString _errorString;
};
