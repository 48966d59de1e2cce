#pragma once

#include "dev_account_store.h"
#include "http_request_parser.h"

#include <QHostAddress>
#include <QJsonObject>
#include <QObject>
#include <QTcpServer>
#include <QThreadPool>

#include <chrono>
#include <functional>
#include <unordered_map>
#include <variant>

class QTcpSocket;
class QTimer;

// A small HTTP/1.1 server for POST /auth/login and POST /auth/register. One request per
// connection; every answer is JSON, errors as {"message": ...} in French. A connection on which
// nothing happens for the idle time is closed, and so is one whose whole request has not come
// within the request deadline of its opening (a peer that trickles a byte now and then would
// otherwise keep it for ever). Password hashing runs on worker threads, so that
// a burst of log-ins does not hold the other connections up; the database stays on the server's
// own thread.
class DevBackendServer : public QObject {
    Q_OBJECT
public:
    struct Reply {
        int status;
        QJsonObject body;
    };
    using Done = std::function<void(const Reply &)>;

    static constexpr std::chrono::milliseconds defaultIdleTimeout{30000};
    static constexpr std::chrono::milliseconds defaultRequestDeadline{10000};

    explicit DevBackendServer(DevAccountStore &accounts, std::chrono::milliseconds idleTimeout = defaultIdleTimeout,
                              std::chrono::milliseconds requestDeadline = defaultRequestDeadline, QObject *parent = nullptr);
    ~DevBackendServer() override;

    bool listen(const QHostAddress &address, quint16 port);
    quint16 port() const { return _server.serverPort(); }
    QString errorString() const { return _server.errorString(); }
    std::chrono::milliseconds idleTimeout() const { return _idleTimeout; }
    qsizetype openConnectionCount() const { return qsizetype(_connections.size()); }

    // Answers the request through `done`, called once on this server's thread, possibly after
    // this call has returned.
    void handle(const HttpRequest &request, Done done);

private:
    struct Connection {
        HttpRequestParser parser;
        QTimer *idle;
        QTimer *deadline;
    };
    // The role a registration may create, or the refusal.
    using RegistrationRole = std::variant<QString, Reply>;

    void _accept();
    void _read(QTcpSocket *socket);
    void _answer(QTcpSocket *socket, const Reply &reply);
    void _send(QTcpSocket *socket, const Reply &reply);
    void _login(const QJsonObject &body, Done done);
    void _register(const HttpRequest &request, const QJsonObject &body, Done done);
    RegistrationRole _registrationRole(const HttpRequest &request, const QJsonObject &body);
    Reply _createAccount(const HttpRequest &request, const QJsonObject &body, const QByteArray &passwordHash);
    template<typename Work, typename Then>
    void _onWorker(Work work, Then then, Done done);

    DevAccountStore &_accounts;
    std::chrono::milliseconds _idleTimeout;
    std::chrono::milliseconds _requestDeadline;
    QTcpServer _server;
    std::unordered_map<QTcpSocket *, Connection> _connections;
    QThreadPool _passwordWorkers;
};
