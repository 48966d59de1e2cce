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

SecondWindowProcess::SecondWindowProcess(qint64 windowId, QObject *parent) : QObject(parent), _windowId(windowId) {}

SecondWindowProcess::~SecondWindowProcess()
{
    end(QStringLiteral("second window facility is gone"));
    if (_process && _process->state() != QProcess::NotRunning) {
        // Without its connection the second process ends by itself; give it a moment, then insist.
        if (!_process->waitForFinished(3000)) {
            _process->kill();
            _process->waitForFinished(3000);
        }
    }
}

bool SecondWindowProcess::isConnected() const
{
    return _socket && _socket->state() == QLocalSocket::ConnectedState;
}

void SecondWindowProcess::start(const QString &program, const QStringList &arguments)
{
    _process = new QProcess(this);
    _process->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(_process, &QProcess::finished, this, [this] { end(QStringLiteral("second window process has ended")); });
    connect(_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            end(QStringLiteral("second window process could not start: ") + _process->errorString());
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
    Q_EMIT startSettled();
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

void SecondWindowProcess::end(const QString &reason)
{
    if (!_ended) {
        _ended = true;
        if (_socket) {
            _socket->abort();
        }
        Q_EMIT ended();
        Q_EMIT startSettled();
    }
    auto pending = std::exchange(_pending, {});
    for (auto &[sequence, promise] : pending) {
        fail(*promise, reason);
    }
}
