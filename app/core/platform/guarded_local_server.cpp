/*
 * Accepts local connections into a bounded waiting set, where a socket stays until its owner takes
 * it, its peer disconnects or its time runs out. Leaving the set goes through take(), which also
 * cuts the socket's signals to this object. The watch timer and outside callers share
 * ensureListening(), which reuses the path of the last listen().
 */
#include "core/platform/guarded_local_server.h"

#include <QLocalServer>
#include <QLocalSocket>

GuardedLocalServer::GuardedLocalServer(QObject *parent) : QObject(parent), _server(new QLocalServer(this))
{
    _server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(_server, &QLocalServer::newConnection, this, &GuardedLocalServer::onNewConnection);
    connect(&_watch, &QTimer::timeout, this, &GuardedLocalServer::ensureListening);
}

bool GuardedLocalServer::listen(const QString &path)
{
    // Kept before the attempt, so that ensureListening() can try again after a failure.
    _path = path;
    // A file left behind (by a crash, or a server closed by Qt) would refuse the address.
    QLocalServer::removeServer(path);
    return _server->listen(path);
}

bool GuardedLocalServer::ensureListening()
{
    if (_server->isListening()) {
        return true;
    }
    return !_path.isEmpty() && listen(_path);
}

void GuardedLocalServer::keepListening(int intervalMs)
{
    _watch.start(intervalMs);
}

bool GuardedLocalServer::isListening() const
{
    return _server->isListening();
}

QString GuardedLocalServer::fullServerName() const
{
    return _server->fullServerName();
}

QString GuardedLocalServer::errorString() const
{
    return _server->errorString();
}

void GuardedLocalServer::onNewConnection()
{
    while (QLocalSocket *socket = _server->nextPendingConnection()) {
        if (_waiting.size() >= maxWaiting) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        _waiting.insert(socket);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Q_EMIT waitingReadyRead(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { drop(socket); });
        // The socket is the timer's context, so the timeout goes with it; one already taken is no
        // longer in the set and is left alone.
        QTimer::singleShot(speakTimeoutMs, socket, [this, socket] {
            if (_waiting.contains(socket)) {
                drop(socket);
            }
        });
    }
}

void GuardedLocalServer::take(QLocalSocket *socket)
{
    _waiting.remove(socket);
    disconnect(socket, nullptr, this, nullptr);
}

void GuardedLocalServer::drop(QLocalSocket *socket)
{
    // Signals are cut first, so that a disconnected emitted by abort() does not come back into
    // drop().
    take(socket);
    socket->abort();
    socket->deleteLater();
}
