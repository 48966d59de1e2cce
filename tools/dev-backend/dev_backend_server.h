#pragma once

#include "dev_account_store.h"
#include "http_request_parser.h"

#include <QHostAddress>
#include <QJsonObject>
#include <QObject>
#include <QTcpServer>

#include <unordered_map>

class QTcpSocket;

// A small HTTP/1.1 server for POST /auth/login and POST /auth/register. One request per
// connection; every answer is JSON, errors as {"message": ...} in French.
class DevBackendServer : public QObject {
    Q_OBJECT
public:
    struct Reply {
        int status;
        QJsonObject body;
    };

    explicit DevBackendServer(DevAccountStore &accounts, QObject *parent = nullptr);

    bool listen(const QHostAddress &address, quint16 port);
    quint16 port() const { return _server.serverPort(); }
    QString errorString() const { return _server.errorString(); }

    Reply handle(const HttpRequest &request);

private:
    void _accept();
    void _read(QTcpSocket *socket);
    void _send(QTcpSocket *socket, const Reply &reply);
    Reply _login(const QJsonObject &body);
    Reply _register(const HttpRequest &request, const QJsonObject &body);

    DevAccountStore &_accounts;
    QTcpServer _server;
    std::unordered_map<QTcpSocket *, HttpRequestParser> _parsers;
};
