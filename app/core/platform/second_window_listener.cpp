/*
 * Opens the local socket for second windows and passes on each connection that introduces itself.
 * ensureListening() has to succeed before serverName() gives a path to hand to a new process. From
 * then on onFirstLine() either drops a connection, leaves it waiting, or takes it from the server
 * and announces it.
 */
#include "core/platform/second_window_listener.h"

#include "core/platform/second_window_channel.h"
#include "core/platform/second_window_facility.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
const QString socketFileName = QStringLiteral("windows.sock");
} // namespace

SecondWindowListener::SecondWindowListener(QObject *parent) : QObject(parent), _server(new GuardedLocalServer(this))
{
    connect(_server, &GuardedLocalServer::waitingReadyRead, this, &SecondWindowListener::onFirstLine);
}

SecondWindowListener::~SecondWindowListener() = default;

void SecondWindowListener::ensureListening()
{
    if (_server->isListening()) {
        return;
    }
    // The folder is kept for later listens and made anew only when it is no longer on the disk.
    if (!_folder || !QFileInfo(_folder->path()).isDir()) {
        createFolder();
    }
    if (!_server->listen(_folder->filePath(socketFileName))) {
        throw SecondWindowException("cannot listen for second windows: " + _server->errorString().toStdString());
    }
}

QString SecondWindowListener::serverName() const
{
    return _server->isListening() ? _server->fullServerName() : QString();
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
    // Replaced only once the new folder is valid, so a failure leaves the old one in place.
    _folder = std::move(folder);
}

// The first line names the window; the line limit holds from the first byte on.
void SecondWindowListener::onFirstLine(QLocalSocket *socket)
{
    const QList<QJsonObject> messages = SecondWindowChannel::receive(socket);
    // Checked before the messages, since receive() can return a good first line and still have
    // ended the connection over a later one.
    if (socket->state() != QLocalSocket::ConnectedState) {
        _server->drop(socket);
        return;
    }
    // No whole line has come yet, so the socket stays with the server.
    if (messages.isEmpty()) {
        return;
    }
    _server->take(socket);
    // A hello that is missing or not a whole number is announced as -1.
    Q_EMIT windowIntroduced(socket, messages.first().value(QStringLiteral("hello")).toInteger(-1));
}
