/*
 * Runs the process of one second window and matches the replies on its socket to the requests
 * sent. start() launches the process, attach() takes over the socket, and request() files a
 * promise under a sequence number, which settle() completes from a reply or a timeout. A closed
 * connection, an exited process, a failed launch and a missed start all lead to end(), which shuts
 * the window down once and fails the requests still waiting. The released signal follows when no
 * process is left.
 */
#include "core/platform/second_window_process.h"

#include "core/platform/second_window_channel.h"
#include "core/platform/second_window_facility.h"

#include <QLocalSocket>
#include <QProcess>
#include <QTimer>

namespace {
void fail(QPromise<QString> &promise, const QString &reason)
{
    promise.setException(std::make_exception_ptr(SecondWindowException(reason.toStdString())));
    promise.finish();
}
} // namespace

SecondWindowProcess::SecondWindowProcess(qint64 windowId, QObject *parent) : QObject(parent), _windowId(windowId)
{
    _started.start();
}

// Only when the facility itself goes (the main window is ending): a process still there is
// killed, which takes no time to reap.
SecondWindowProcess::~SecondWindowProcess()
{
    end(QStringLiteral("second window facility is gone"));
    if (isRunning()) {
        _process->kill();
        _process->waitForFinished(killReapMs);
    }
}

bool SecondWindowProcess::isRunning() const
{
    return _process && _process->state() != QProcess::NotRunning;
}

bool SecondWindowProcess::isConnected() const
{
    return _socket && _socket->state() == QLocalSocket::ConnectedState;
}

void SecondWindowProcess::start(const QString &program, const QStringList &arguments, int startTimeoutMs)
{
    QTimer::singleShot(startTimeoutMs, this, [this] {
        if (!isConnected()) {
            end(QStringLiteral("second window did not start"));
        }
    });
    _process = new QProcess(this);
    _process->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(_process, &QProcess::finished, this, [this] {
        end(QStringLiteral("second window process has ended"));
        Q_EMIT released();
    });
    connect(_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // No finished signal follows a failed launch, so released is emitted here; a crash goes
        // through the finished handler instead.
        if (error == QProcess::FailedToStart) {
            end(QStringLiteral("second window process could not start: ") + _process->errorString());
            Q_EMIT released();
        }
    });
    _process->start(program, arguments);
}

void SecondWindowProcess::attach(QLocalSocket *socket)
{
    _socket = socket;
    socket->setParent(this);
    connect(socket, &QLocalSocket::readyRead, this, &SecondWindowProcess::onMessages);
    connect(socket, &QLocalSocket::disconnected, this, [this] { end(QStringLiteral("second window is closed")); });
    Q_EMIT connected();
    settleStart();
    // Lines that arrived before readyRead was connected bring no new signal, so they are read now.
    onMessages();
}

QFuture<QString> SecondWindowProcess::request(QJsonObject operation)
{
    auto promise = std::make_shared<QPromise<QString>>();
    promise->start();
    QFuture<QString> future = promise->future();
    if (!isConnected()) {
        fail(*promise, QStringLiteral("second window is closed"));
        return future;
    }
    const qint64 sequence = ++_nextSequence;
    operation.insert(QStringLiteral("seq"), sequence);
    _pending.emplace(sequence, promise);
    SecondWindowChannel::send(_socket, operation);
    // If request 7 is answered in time, its entry is gone and this timer finds nothing to settle;
    // an answer after the timeout is dropped in the same way.
    QTimer::singleShot(replyTimeoutMs, this, [this, sequence] {
        settle(sequence, {{QStringLiteral("error"), QStringLiteral("second window did not answer")}});
    });
    return future;
}

void SecondWindowProcess::disconnectWindow()
{
    if (_socket) {
        _socket->flush();
        _socket->disconnectFromServer();
    }
}

void SecondWindowProcess::onMessages()
{
    if (!_socket) {
        return;
    }
    for (const QJsonObject &message : SecondWindowChannel::receive(_socket)) {
        // Sequences start at 1, so a message without one is read as -1 and matches no request.
        settle(message.value(QStringLiteral("seq")).toInteger(-1), message);
    }
}

void SecondWindowProcess::settle(qint64 sequence, const QJsonObject &reply)
{
    const auto found = _pending.find(sequence);
    if (found == _pending.end()) {
        return;
    }
    const std::shared_ptr<QPromise<QString>> promise = found->second;
    _pending.erase(found);
    if (reply.contains(QStringLiteral("error"))) {
        fail(*promise, reply.value(QStringLiteral("error")).toString());
        return;
    }
    promise->addResult(reply.value(QStringLiteral("reply")).toString());
    promise->finish();
}

void SecondWindowProcess::settleStart()
{
    // Both attach() and end() come here, and the promise is to be finished once. It carries no
    // outcome: a waiter learns that from isConnected() or hasEnded().
    if (!_started.future().isFinished()) {
        _started.finish();
    }
}

// Without its connection the second process ends by itself; it is given a moment, then killed.
void SecondWindowProcess::end(const QString &reason)
{
    if (!_ended) {
        // Set before the abort, whose disconnected signal can call end() again; the inner call
        // then skips this block.
        _ended = true;
        if (_socket) {
            _socket->abort();
        }
        if (isRunning()) {
            QTimer::singleShot(exitGraceMs, _process, &QProcess::kill);
        } else if (!_process) {
            // Without a process no finish will be reported, so released is sent from here, queued
            // so that it comes after ended.
            QMetaObject::invokeMethod(this, &SecondWindowProcess::released, Qt::QueuedConnection);
        }
        Q_EMIT ended();
        settleStart();
    }
    // The map is emptied first, so a nested end() or a new request set off by a failing promise
    // cannot disturb the loop.
    auto pending = std::exchange(_pending, {});
    for (auto &[sequence, promise] : pending) {
        fail(*promise, reason);
    }
}
