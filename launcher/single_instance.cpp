#include "single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace {

const QByteArray raiseRequest = "raise\n";
const QByteArray raisedAnswer = "raised\n";
// How long a later launch tries to reach the first one: the first may be between taking its
// lock and listening.
constexpr int reachMilliseconds = 5000;

QString runtimeFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        folder = QDir::tempPath();
    }
    QDir().mkpath(folder);
    return folder;
}

} // namespace

SingleInstance::SingleInstance(QObject *parent) : QObject(parent), _lock(lockPath())
{
    // Held for the life of the program, however long: only a lock whose process is gone is stale.
    _lock.setStaleLockTime(0);
    _server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&_server, &QLocalServer::newConnection, this, &SingleInstance::_answer);
}

QString SingleInstance::lockPath()
{
    return QDir(runtimeFolder()).filePath(QStringLiteral("tarvelo-instance.lock"));
}

QString SingleInstance::socketPath()
{
    return QDir(runtimeFolder()).filePath(QStringLiteral("tarvelo-instance.socket"));
}

SingleInstance::Claim SingleInstance::claim()
{
    if (_lock.tryLock(0)) {
        _listen();
        return Claim::first;
    }
    if (_lock.error() != QLockFile::LockFailedError) {
        // The folder takes no lock: better a second window than none.
        return Claim::first;
    }
    return _askOtherToRaise() ? Claim::raisedOther : Claim::otherUnreachable;
}

void SingleInstance::_listen()
{
    // A socket left by a launch that crashed would refuse the new one.
    QLocalServer::removeServer(socketPath());
    _server.listen(socketPath());
}

bool SingleInstance::_askOtherToRaise() const
{
    const QDeadlineTimer deadline(reachMilliseconds);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(int(deadline.remainingTime()))) {
            socket.write(raiseRequest);
            socket.waitForBytesWritten(int(deadline.remainingTime()));
            while (!socket.canReadLine() && socket.waitForReadyRead(int(deadline.remainingTime()))) {
            }
            return socket.readLine() == raisedAnswer;
        }
        QThread::msleep(50);
    }
    return false;
}

void SingleInstance::_answer()
{
    while (QLocalSocket *socket = _server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > raiseRequest.size()) {
                    socket->abort();
                }
                return;
            }
            if (socket->readLine() == raiseRequest && _raise) {
                _raise();
                socket->write(raisedAnswer);
                socket->flush();
            }
            socket->disconnectFromServer();
        });
    }
}
