/*
 * Answers HTTP requests on a loopback port from inside the test's own process. Each new socket is
 * wired to _serve, which gathers bytes until a whole request is there, has _answer build the
 * reply, then closes, so one connection carries one request. Qt signals drive the work, so replies
 * go out only while the thread's event loop runs.
 */
#include "login_backend.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

LoginBackend::LoginBackend()
{
    // Port 0 lets the system pick a free port, which url() then reads back.
    _server.listen(QHostAddress::LocalHost, 0);
    connect(&_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = _server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { _serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QUrl LoginBackend::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(_server.serverPort()));
}

void LoginBackend::_serve(QTcpSocket *socket)
{
    // A request can arrive in pieces; the bytes so far wait on the socket itself, so connections
    // cannot mix.
    QByteArray request = socket->property("pending").toByteArray() + socket->readAll();
    const int headerEnd = request.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        socket->setProperty("pending", request);
        return;
    }
    qsizetype length = 0;
    for (const QByteArray &line : request.left(headerEnd).split('\n')) {
        if (line.toLower().startsWith("content-length:")) {
            length = line.mid(15).trimmed().toLongLong();
        }
    }
    // With 100 header bytes and a content length of 20, the answer waits for 124 bytes; without
    // that header, length stays 0.
    if (request.size() < headerEnd + 4 + length) {
        socket->setProperty("pending", request);
        return;
    }
    socket->setProperty("pending", QByteArray());
    socket->write(_answer(request.left(headerEnd + 4 + length)));
    // Closes only after the queued reply is written.
    socket->disconnectFromHost();
}

QByteArray LoginBackend::_answer(const QByteArray &request)
{
    const QByteArray body = request.mid(request.indexOf("\r\n\r\n") + 4);
    const QJsonObject sent = QJsonDocument::fromJson(body).object();
    QByteArray status = "201 Created";
    QJsonObject answer;
    if (request.startsWith("POST /auth/login ")) {
        // Counted before the token is made, so the first is token-1.
        ++_logins;
        const QString username = sent.value(QStringLiteral("username")).toString();
        status = "200 OK";
        answer = QJsonObject{
            {QStringLiteral("access_token"), QStringLiteral("token-%1").arg(_logins)},
            {QStringLiteral("user"), QJsonObject{{QStringLiteral("username"), username},
                                                 {QStringLiteral("role"), _roles.value(username, QStringLiteral("operator"))},
                                                 {QStringLiteral("company_id"), QJsonValue::Null}}},
        };
    }
    const QByteArray json = QJsonDocument(answer).toJson(QJsonDocument::Compact);
    return "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(json.size())
         + "\r\nConnection: close\r\n\r\n" + json;
}
