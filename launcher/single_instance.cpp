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
// lock and listening, listening again after a failure, or have as many connections waiting as it
// takes, each closed within the time to speak.
constexpr int reachMilliseconds = GuardedLocalServer::speakTimeoutMs + 3000;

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
    connect(&_server, &GuardedLocalServer::waitingReadyRead, this, &SingleInstance::_answer);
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
    // A socket left by a launch that crashed is replaced.
    _server.listen(socketPath());
    _server.keepListening(relistenIntervalMs);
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
            if (socket.canReadLine()) {
                return socket.readLine() == raisedAnswer;
            }
            // Closed without an answer: the first one had its fill of waiting connections.
        }
        QThread::msleep(50);
    }
    return false;
}

void SingleInstance::_answer(QLocalSocket *socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > raiseRequest.size()) {
            _server.drop(socket);
        }
        return;
    }
    _server.take(socket);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (socket->readLine() == raiseRequest && _raise) {
        _raise();
        socket->write(raisedAnswer);
        socket->flush();
    }
    socket->disconnectFromServer();
}
