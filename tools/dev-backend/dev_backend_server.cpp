/*
 * Answers login and registration requests over HTTP with JSON, one request per connection. _accept
 * gives each socket a parser and two closing timers, _read feeds the parser until it has an
 * outcome, and handle routes a complete request and passes a Reply to a Done callback that leads
 * to _answer. Password hashing goes through _onWorker to a thread pool, and its result returns to
 * the server's thread, where the account store is used. A reply can therefore come after its
 * socket has gone, and state checked before hashing may have changed afterwards.
 */
#include "dev_backend_server.h"

#include <QFutureWatcher>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <type_traits>

namespace {

DevBackendServer::Reply error(int status, const QString &message)
{
    return {status, QJsonObject{{QStringLiteral("message"), message}}};
}

// company_id is present even without a company, as a JSON null.
QJsonObject userJson(const DevAccount &account)
{
    return QJsonObject{{QStringLiteral("id"), account.id},
                       {QStringLiteral("username"), account.username},
                       {QStringLiteral("role"), account.role},
                       {QStringLiteral("company_id"), account.companyId ? QJsonValue(*account.companyId) : QJsonValue()}};
}

// A missing key gives an undefined value, which is not a string, so it is refused like an empty
// one.
bool isFilledText(const QJsonObject &body, const QString &name)
{
    return body.value(name).isString() && !body.value(name).toString().isEmpty();
}

// A status not listed here is sent with the 500 phrase, so a new status needs its own case.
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

const DevBackendServer::Reply internalError = error(500, QStringLiteral("Erreur interne du serveur"));
// Shared by an unknown name and a wrong password, so the reply's content does not tell which it
// was.
const DevBackendServer::Reply wrongCredentials = error(401, QStringLiteral("Nom d'utilisateur ou mot de passe incorrect"));

const QString malformedBody = QStringLiteral("Requête invalide : un objet JSON avec « username » et « password » est attendu");

} // namespace

DevBackendServer::DevBackendServer(DevAccountStore &accounts, std::chrono::milliseconds idleTimeout,
                                   std::chrono::milliseconds requestDeadline, QObject *parent)
    : QObject(parent), _accounts(accounts), _idleTimeout(idleTimeout), _requestDeadline(requestDeadline)
{
    connect(&_server, &QTcpServer::newConnection, this, &DevBackendServer::_accept);
}

DevBackendServer::~DevBackendServer()
{
    // Hashes still running finish before the server goes; their answers are dropped with it.
    _passwordWorkers.waitForDone();
}

bool DevBackendServer::listen(const QHostAddress &address, quint16 port)
{
    return _server.listen(address, port);
}

namespace {

// A timer that closes the socket when it runs out, started at once.
QTimer *closingTimer(QTcpSocket *socket, std::chrono::milliseconds interval)
{
    // The socket owns the timer, so the raw pointers kept in Connection are valid only as long as
    // the socket.
    auto *timer = new QTimer(socket);
    timer->setSingleShot(true);
    timer->setInterval(interval);
    // abort drops unsent data and closes at once; the disconnected signal that follows removes the
    // entry from _connections.
    QObject::connect(timer, &QTimer::timeout, socket, &QTcpSocket::abort);
    timer->start();
    return timer;
}

} // namespace

void DevBackendServer::_accept()
{
    // One newConnection signal may stand for several waiting sockets, so the queue is emptied
    // until it gives null.
    while (QTcpSocket *socket = _server.nextPendingConnection()) {
        // _read restarts the idle timer at each incomplete chunk but leaves the deadline running,
        // so a peer sending one byte at a time is still cut off when the deadline expires.
        _connections.emplace(socket, Connection{HttpRequestParser(), closingTimer(socket, _idleTimeout), closingTimer(socket, _requestDeadline)});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { _read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            _connections.erase(socket);
            // Deletion is deferred because this runs inside a signal of the socket itself.
            socket->deleteLater();
        });
    }
}

void DevBackendServer::_read(QTcpSocket *socket)
{
    auto connection = _connections.find(socket);
    if (connection == _connections.end()) {
        return;
    }
    const HttpRequestParser::Status status = connection->second.parser.feed(socket->readAll());
    if (status == HttpRequestParser::Status::NeedMore) {
        // Starting a running timer sets it back to its full interval.
        connection->second.idle->start();
        return;
    }
    // One request per connection: the rest of what the peer sends is not read. The request has
    // come: from now on only the idle time limits the answer's delivery.
    connection->second.idle->stop();
    connection->second.deadline->stop();
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    switch (status) {
    case HttpRequestParser::Status::Malformed:
        _answer(socket, error(400, QStringLiteral("Requête HTTP invalide")));
        break;
    case HttpRequestParser::Status::TooLarge:
        _answer(socket, error(413, QStringLiteral("Corps de requête trop volumineux")));
        break;
    case HttpRequestParser::Status::Complete:
        // The reply may come after the peer has left. The QPointer turns null once the socket is
        // deleted, and the map lookup covers the time between disconnection and that deferred
        // deletion.
        handle(connection->second.parser.request(), [this, socket = QPointer<QTcpSocket>(socket)](const Reply &reply) {
            if (socket && _connections.count(socket.data())) {
                _answer(socket, reply);
            }
        });
        break;
    // Already returned above; the case only completes the switch.
    case HttpRequestParser::Status::NeedMore:
        break;
    }
}

// Sends the answer and lets the idle time run again, so that a peer that never reads it does
// not hold the connection either.
void DevBackendServer::_answer(QTcpSocket *socket, const Reply &reply)
{
    _send(socket, reply);
    // Looked up after sending, not before: _send asks for disconnection, and if that happens at
    // once the disconnected handler has already erased the entry.
    if (const auto connection = _connections.find(socket); connection != _connections.end()) {
        connection->second.idle->start();
    }
}

void DevBackendServer::_send(QTcpSocket *socket, const Reply &reply)
{
    const QByteArray body = QJsonDocument(reply.body).toJson(QJsonDocument::Compact);
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    head += "Content-Type: application/json; charset=utf-8\r\n";
    // Counts UTF-8 bytes, not characters: an "é" in a message adds 2.
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head + body);
    // Unlike abort, this lets the written bytes go out before closing.
    socket->disconnectFromHost();
}

// May call done before returning or later from the event loop, so callers must not count on
// either. The path is judged before the method: a GET on /auth/login gives 405, on an unknown path
// 404.
void DevBackendServer::handle(const HttpRequest &request, Done done)
{
    const bool login = request.path == "/auth/login";
    const bool registration = request.path == "/auth/register";
    if (!login && !registration) {
        return done(error(404, QStringLiteral("Ressource introuvable")));
    }
    if (request.method != "POST") {
        return done(error(405, QStringLiteral("Méthode non autorisée")));
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(request.body, &parseError);
    // Valid JSON such as an array is refused too, since the routes read named fields.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        return done(error(400, malformedBody));
    }
    // done is passed on as a copy, so it can still be called in the catch. That catch sees only
    // what throws before the worker starts; _onWorker deals with the rest.
    try {
        if (login) {
            _login(document.object(), done);
        } else {
            _register(request, document.object(), done);
        }
    } catch (const std::exception &) {
        done(internalError);
    }
}

// Runs `work` on a password worker, then `then` with its result on this server's thread, and
// hands the reply to `done`. An error on either side answers 500.
template<typename Work, typename Then>
void DevBackendServer::_onWorker(Work work, Then then, Done done)
{
    using Result = std::invoke_result_t<Work>;
    auto *watcher = new QFutureWatcher<Result>(this);
    // Connected before setFuture, so that even work that finishes immediately is noticed. The
    // watcher lives on this server's thread, which brings the result back there.
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher, then = std::move(then), done = std::move(done)] {
        watcher->deleteLater();
        try {
            // result() rethrows what the worker threw, such as a failed hashPassword, so one catch
            // serves both sides.
            done(then(watcher->result()));
        } catch (const std::exception &) {
            done(internalError);
        }
    });
    // Runs on a pool thread: work must use only its own captures, never the account store.
    watcher->setFuture(QtConcurrent::run(&_passwordWorkers, std::move(work)));
}

void DevBackendServer::_login(const QJsonObject &body, Done done)
{
    // Only the types are checked; unlike in _register, an empty name or password goes on to the
    // usual lookup.
    if (!body.value(QStringLiteral("username")).isString() || !body.value(QStringLiteral("password")).isString()) {
        return done(error(400, malformedBody));
    }
    const QString username = body.value(QStringLiteral("username")).toString();
    const QString password = body.value(QStringLiteral("password")).toString();
    const std::optional<QByteArray> hash = _accounts.passwordHashOf(username);
    if (!hash) {
        return done(wrongCredentials);
    }
    // The hash and password are captured by value, since the locals are gone by the time the
    // worker runs.
    _onWorker([hash = *hash, password] { return DevAccountStore::passwordMatches(hash, password); },
              [this, username](bool matches) -> Reply {
                  // The account is read only after a match, and a missing one is answered like a
                  // wrong password. A token is issued only past this point.
                  const std::optional<DevAccount> account = matches ? _accounts.accountNamed(username) : std::nullopt;
                  if (!account) {
                      return wrongCredentials;
                  }
                  return {200, QJsonObject{{QStringLiteral("access_token"), _accounts.issueToken(account->id)},
                                           {QStringLiteral("token_type"), QStringLiteral("bearer")},
                                           {QStringLiteral("user"), userJson(*account)}}};
              },
              std::move(done));
}

void DevBackendServer::_register(const HttpRequest &request, const QJsonObject &body, Done done)
{
    const QJsonValue companyId = body.value(QStringLiteral("company_id"));
    const QJsonValue requestedRole = body.value(QStringLiteral("role"));
    // company_id may be missing or null, but role may only be missing: a null role reads as an
    // empty string, which isKnownRole refuses, giving 400.
    if (!isFilledText(body, QStringLiteral("username")) || !isFilledText(body, QStringLiteral("password"))
        || !(companyId.isUndefined() || companyId.isNull() || companyId.isDouble())
        || !(requestedRole.isUndefined() || DevAccountStore::isKnownRole(requestedRole.toString()))) {
        return done(error(400, malformedBody));
    }
    // Refused callers cost no hashing.
    const RegistrationRole decision = _registrationRole(request, body);
    if (const auto *refusal = std::get_if<Reply>(&decision)) {
        return done(*refusal);
    }
    // request and body are copied because the originals may be gone when the hash is ready: the
    // request belongs to the connection's parser, which is erased when the peer disconnects.
    _onWorker([password = body.value(QStringLiteral("password")).toString()] { return DevAccountStore::hashPassword(password); },
              [this, request, body](const QByteArray &hash) { return _createAccount(request, body, hash); },
              std::move(done));
}

// Gives either the role to create or the refusal to send. It expects a body whose role _register
// has already checked.
DevBackendServer::RegistrationRole DevBackendServer::_registrationRole(const HttpRequest &request, const QJsonObject &body)
{
    // Here no token is needed and the requested role is ignored: asking for "operator" on an empty
    // store still gives "admin".
    if (_accounts.accountCount() == 0) {
        return QStringLiteral("admin"); // the very first account administers the others
    }
    const QByteArray authorization = request.headers.value("authorization");
    std::optional<DevAccount> caller;
    // The prefix is 7 characters with its space, hence mid(7). A missing header, another scheme or
    // an unknown token all leave caller empty and end in 401.
    if (authorization.startsWith("Bearer ")) {
        caller = _accounts.accountForToken(QString::fromUtf8(authorization.mid(7)));
    }
    if (!caller) {
        return error(401, QStringLiteral("Authentification requise pour créer un compte"));
    }
    if (caller->role != QLatin1String("admin") && caller->role != QLatin1String("super_admin")) {
        return error(403, QStringLiteral("Seul un administrateur peut créer un compte"));
    }
    const QJsonValue requestedRole = body.value(QStringLiteral("role"));
    // Not a string can only mean missing here, and then the least privileged role is used.
    return requestedRole.isString() ? requestedRole.toString() : QStringLiteral("operator");
}

// Decides the role again once the hash is ready: another registration may have created the
// first account meanwhile.
DevBackendServer::Reply DevBackendServer::_createAccount(const HttpRequest &request, const QJsonObject &body,
                                                         const QByteArray &passwordHash)
{
    // If two registrations reach an empty store together, both pass the first check. The first
    // hash to return creates the admin; the other is then judged by its token and gets 401 without
    // one.
    const RegistrationRole decision = _registrationRole(request, body);
    if (const auto *refusal = std::get_if<Reply>(&decision)) {
        return *refusal;
    }
    const QString role = std::get<QString>(decision);
    const QJsonValue companyId = body.value(QStringLiteral("company_id"));
    // The id stays 0 until insertAccount fills it in. A missing or null company_id becomes company
    // 1.
    DevAccount account{0, body.value(QStringLiteral("username")).toString(), role,
                       companyId.isDouble() ? std::optional<qint64>(companyId.toInteger()) : std::optional<qint64>(1)};
    // The insert itself settles a race for a name: of two equal requests, the later one gets 409.
    if (_accounts.insertAccount(account.username, passwordHash, role, account.companyId, &account.id)
        == DevAccountStore::CreateOutcome::NameTaken) {
        return error(409, QStringLiteral("Ce nom d'utilisateur existe déjà"));
    }
    return {201, userJson(account)};
}
