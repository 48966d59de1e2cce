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

// A real HTTP/1.1 server on 127.0.0.1 for tests: it records every request and answers with the
// reply its script gives (or never answers, to exercise time-outs). With TLS settings it serves
// https with the given certificate.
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
        int status = 200;
        QByteArray body;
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

    const QList<Request> &requests() const { return _requests; }
    int connectionCount() const { return _connections; }

Q_SIGNALS:
    void requestReceived();

private:
    void _serve(QTcpSocket *socket);

    std::unique_ptr<QTcpServer> _server;
    Script _script;
    bool _silent = false;
    bool _tls = false;
    QList<Request> _requests;
    int _connections = 0;
};
