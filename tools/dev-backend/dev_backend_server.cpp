#include "dev_backend_server.h"

#include <QJsonDocument>
#include <QTcpSocket>

#include <exception>

namespace {

DevBackendServer::Reply error(int status, const QString &message)
{
    return {status, QJsonObject{{QStringLiteral("message"), message}}};
}

QJsonObject userJson(const DevAccount &account)
{
    return QJsonObject{{QStringLiteral("id"), account.id},
                       {QStringLiteral("username"), account.username},
                       {QStringLiteral("role"), account.role},
                       {QStringLiteral("company_id"), account.companyId ? QJsonValue(*account.companyId) : QJsonValue()}};
}

bool isFilledText(const QJsonObject &body, const QString &name)
{
    return body.value(name).isString() && !body.value(name).toString().isEmpty();
}

const char *reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 413: return "Payload Too Large";
    default: return "Internal Server Error";
    }
}

const QString malformedBody = QStringLiteral("Requête invalide : un objet JSON avec « username » et « password » est attendu");

} // namespace

DevBackendServer::DevBackendServer(DevAccountStore &accounts, QObject *parent) : QObject(parent), _accounts(accounts)
{
    connect(&_server, &QTcpServer::newConnection, this, &DevBackendServer::_accept);
}

bool DevBackendServer::listen(const QHostAddress &address, quint16 port)
{
    return _server.listen(address, port);
}

void DevBackendServer::_accept()
{
    while (QTcpSocket *socket = _server.nextPendingConnection()) {
        _parsers.emplace(socket, HttpRequestParser());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { _read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            _parsers.erase(socket);
            socket->deleteLater();
        });
    }
}

void DevBackendServer::_read(QTcpSocket *socket)
{
    auto parser = _parsers.find(socket);
    if (parser == _parsers.end()) {
        return;
    }
    switch (parser->second.feed(socket->readAll())) {
    case HttpRequestParser::Status::NeedMore:
        return;
    case HttpRequestParser::Status::Malformed:
        _send(socket, error(400, QStringLiteral("Requête HTTP invalide")));
        break;
    case HttpRequestParser::Status::TooLarge:
        _send(socket, error(413, QStringLiteral("Corps de requête trop volumineux")));
        break;
    case HttpRequestParser::Status::Complete:
        _send(socket, handle(parser->second.request()));
        break;
    }
    _parsers.erase(parser);
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
}

void DevBackendServer::_send(QTcpSocket *socket, const Reply &reply)
{
    const QByteArray body = QJsonDocument(reply.body).toJson(QJsonDocument::Compact);
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    head += "Content-Type: application/json; charset=utf-8\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head + body);
    socket->disconnectFromHost();
}

DevBackendServer::Reply DevBackendServer::handle(const HttpRequest &request)
{
    const bool login = request.path == "/auth/login";
    const bool registration = request.path == "/auth/register";
    if (!login && !registration) {
        return error(404, QStringLiteral("Ressource introuvable"));
    }
    if (request.method != "POST") {
        return error(405, QStringLiteral("Méthode non autorisée"));
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        return error(400, malformedBody);
    }
    try {
        return login ? _login(document.object()) : _register(request, document.object());
    } catch (const std::exception &) {
        return error(500, QStringLiteral("Erreur interne du serveur"));
    }
}

DevBackendServer::Reply DevBackendServer::_login(const QJsonObject &body)
{
    if (!body.value(QStringLiteral("username")).isString() || !body.value(QStringLiteral("password")).isString()) {
        return error(400, malformedBody);
    }
    const std::optional<DevAccount> account =
        _accounts.verify(body.value(QStringLiteral("username")).toString(), body.value(QStringLiteral("password")).toString());
    if (!account) {
        return error(401, QStringLiteral("Nom d'utilisateur ou mot de passe incorrect"));
    }
    return {200, QJsonObject{{QStringLiteral("access_token"), _accounts.issueToken(account->id)},
                             {QStringLiteral("token_type"), QStringLiteral("bearer")},
                             {QStringLiteral("user"), userJson(*account)}}};
}

DevBackendServer::Reply DevBackendServer::_register(const HttpRequest &request, const QJsonObject &body)
{
    const QJsonValue companyId = body.value(QStringLiteral("company_id"));
    const QJsonValue requestedRole = body.value(QStringLiteral("role"));
    if (!isFilledText(body, QStringLiteral("username")) || !isFilledText(body, QStringLiteral("password"))
        || !(companyId.isUndefined() || companyId.isNull() || companyId.isDouble())
        || !(requestedRole.isUndefined() || DevAccountStore::isKnownRole(requestedRole.toString()))) {
        return error(400, malformedBody);
    }

    QString role = QStringLiteral("admin"); // the very first account administers the others
    if (_accounts.accountCount() > 0) {
        const QByteArray authorization = request.headers.value("authorization");
        std::optional<DevAccount> caller;
        if (authorization.startsWith("Bearer ")) {
            caller = _accounts.accountForToken(QString::fromUtf8(authorization.mid(7)));
        }
        if (!caller) {
            return error(401, QStringLiteral("Authentification requise pour créer un compte"));
        }
        if (caller->role != QLatin1String("admin") && caller->role != QLatin1String("super_admin")) {
            return error(403, QStringLiteral("Seul un administrateur peut créer un compte"));
        }
        role = requestedRole.isString() ? requestedRole.toString() : QStringLiteral("operator");
    }

    DevAccount account{0, body.value(QStringLiteral("username")).toString(), role,
                       companyId.isDouble() ? std::optional<qint64>(companyId.toInteger()) : std::optional<qint64>(1)};
    if (_accounts.createAccount(account.username, body.value(QStringLiteral("password")).toString(), role,
                                account.companyId, &account.id) == DevAccountStore::CreateOutcome::NameTaken) {
        return error(409, QStringLiteral("Ce nom d'utilisateur existe déjà"));
    }
    return {201, userJson(account)};
}
