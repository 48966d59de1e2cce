#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// A real HTTP/1.1 server on 127.0.0.1 for tests: it records every request and answers with the
// reply its script gives (or never answers, to exercise time-outs, or streams a body without
// end, to exercise size limits). With TLS settings it serves https with the given certificate.
class ScriptedHttpServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };
    struct Reply {
        Reply(int status = 200, QByteArray body = {}, QList<std::pair<QByteArray, QByteArray>> headers = {})
            : status(status), body(std::move(body)), headers(std::move(headers)) {}

        int status;
        QByteArray body;
        QList<std::pair<QByteArray, QByteArray>> headers; // written after the standard ones
    };
    // A body that the server keeps writing as long as the peer reads it, up to `totalBytes`
    // (a bound for the test's own safety), announced with `announcedLength` when there is one.
    struct Stream {
        int status = 200;
        std::optional<qint64> announcedLength;
        qint64 totalBytes = 0;
    };
    using Script = std::function<Reply(const Request &)>;

    explicit ScriptedHttpServer(QObject *parent = nullptr);
    ~ScriptedHttpServer() override;

    // Listens on a free port of 127.0.0.1; with a configuration, over TLS.
    bool start(const QSslConfiguration *tls = nullptr);
    QUrl url() const;

    void reply(int status, QByteArray body) { _script = [=](const Request &) { return Reply{status, body}; }; }
    void setScript(Script script) { _script = std::move(script); }
    // Accepts connections and reads requests but never answers.
    void neverAnswer() { _silent = true; }
    // Answers every request with a streamed body instead of the script's reply.
    void streamBody(Stream stream) { _stream = stream; }
    // Bytes of streamed body written so far, over all connections.
    qint64 streamedBytes() const { return _streamedBytes; }

    const QList<Request> &requests() const { return _requests; }
    int connectionCount() const { return _connections; }

Q_SIGNALS:
    void requestReceived();

private:
    void _serve(QTcpSocket *socket);
    void _answer(QTcpSocket *socket, const Request &request);
    void _startStream(QTcpSocket *socket);

    std::unique_ptr<QTcpServer> _server;
    Script _script;
    bool _silent = false;
    bool _tls = false;
    std::optional<Stream> _stream;
    qint64 _streamedBytes = 0;
    QList<Request> _requests;
    int _connections = 0;
};
