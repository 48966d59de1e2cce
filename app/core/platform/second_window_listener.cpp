#include "core/platform/second_window_listener.h"

#include "core/platform/second_window_channel.h"
#include "core/platform/second_window_facility.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

namespace {
const QString socketFileName = QStringLiteral("windows.sock");
} // namespace

SecondWindowListener::SecondWindowListener(QObject *parent) : QObject(parent) {}

SecondWindowListener::~SecondWindowListener() = default;

void SecondWindowListener::ensureListening()
{
    if (_server && _server->isListening()) {
        return;
    }
    if (!_folder || !QFileInfo(_folder->path()).isDir()) {
        createFolder();
    }
    if (!_server) {
        _server = new QLocalServer(this);
        _server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(_server, &QLocalServer::newConnection, this, &SecondWindowListener::onNewConnection);
    }
    const QString path = _folder->filePath(socketFileName);
    // A file left behind in the private folder would refuse the address.
    QLocalServer::removeServer(path);
    if (!_server->listen(path)) {
        throw SecondWindowException("cannot listen for second windows: " + _server->errorString().toStdString());
    }
}

QString SecondWindowListener::serverName() const
{
    return _server && _server->isListening() ? _server->fullServerName() : QString();
}

void SecondWindowListener::createFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty()) {
        base = QDir::tempPath();
    }
    auto folder = std::make_unique<QTemporaryDir>(base + QStringLiteral("/tarvelo-windows-XXXXXX"));
    if (!folder->isValid()) {
        throw SecondWindowException("cannot create the second window folder: " + folder->errorString().toStdString());
    }
    _folder = std::move(folder);
}

void SecondWindowListener::onNewConnection()
{
    while (QLocalSocket *socket = _server->nextPendingConnection()) {
        if (_awaitingHello.size() >= maxConnectionsAwaitingHello) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        _awaitingHello.insert(socket);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onFirstLine(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { drop(socket); });
        QTimer::singleShot(helloTimeoutMs, socket, [this, socket] {
            if (_awaitingHello.contains(socket)) {
                drop(socket);
            }
        });
    }
}

// The first line names the window; the line limit holds from the first byte on.
void SecondWindowListener::onFirstLine(QLocalSocket *socket)
{
    const QList<QJsonObject> messages = SecondWindowChannel::receive(socket);
    if (socket->state() != QLocalSocket::ConnectedState) {
        drop(socket);
        return;
    }
    if (messages.isEmpty()) {
        return;
    }
    _awaitingHello.remove(socket);
    disconnect(socket, nullptr, this, nullptr);
    Q_EMIT windowIntroduced(socket, messages.first().value(QStringLiteral("hello")).toInteger(-1));
}

void SecondWindowListener::drop(QLocalSocket *socket)
{
    _awaitingHello.remove(socket);
    disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    socket->deleteLater();
}
