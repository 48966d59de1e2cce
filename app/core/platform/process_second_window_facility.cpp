#include "core/platform/process_second_window_facility.h"

#include "core/platform/second_window_channel.h"
#include "core/platform/second_window_process.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>
#include <QDir>
#include <QJsonArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
QJsonObject operation(const QString &name, const QString &member = {}, const QJsonValue &value = {})
{
    QJsonObject message{{QStringLiteral("op"), name}};
    if (!member.isEmpty()) {
        message.insert(member, value);
    }
    return message;
}
} // namespace

ProcessSecondWindowFacility::ProcessSecondWindowFacility(QString program, QObject *parent)
    : QObject(parent), _program(program.isEmpty() ? QCoreApplication::applicationFilePath() : std::move(program))
{
}

ProcessSecondWindowFacility::~ProcessSecondWindowFacility()
{
    for (const QPointer<SecondWindowProcess> &window : std::as_const(_windows)) {
        delete window.get();
    }
}

QCoro::Task<qint64> ProcessSecondWindowFacility::createWindow(QString arguments)
{
    ensureServer();
    const qint64 windowId = ++_nextWindowId;
    auto *window = new SecondWindowProcess(windowId, this);
    _windows.insert(windowId, window);
    connect(window, &SecondWindowProcess::ended, this, [this, windowId] {
        if (QPointer<SecondWindowProcess> gone = _windows.take(windowId)) {
            gone->deleteLater();
        }
    });
    connect(window, &SecondWindowProcess::startSettled, this, [this, windowId] { Q_EMIT windowStartSettled(windowId); });
    QPointer<SecondWindowProcess> guard(window);
    window->start(_program, {serverOption, serverName(), QStringLiteral("multi_window"), QString::number(windowId), arguments});
    // The facility is the one awaited: the window object may be gone by the time its start settles.
    const QDeadlineTimer deadline(startTimeoutMs);
    while (guard && !guard->isConnected() && !guard->hasEnded() && !deadline.hasExpired()) {
        const auto settled = co_await qCoro(this, &ProcessSecondWindowFacility::windowStartSettled,
                                            std::chrono::milliseconds(deadline.remainingTime()));
        if (!settled || *settled == windowId) {
            break;
        }
    }
    if (!guard || !guard->isConnected()) {
        if (guard) {
            _windows.remove(windowId);
            guard->deleteLater();
        }
        throw SecondWindowException("second window did not start");
    }
    co_return windowId;
}

QCoro::Task<> ProcessSecondWindowFacility::setWindowTitle(qint64 windowId, QString title)
{
    co_await request(windowId, operation(QStringLiteral("setTitle"), QStringLiteral("title"), title));
}

QCoro::Task<> ProcessSecondWindowFacility::setWindowFrame(qint64 windowId, QRect frame)
{
    const QJsonArray rectangle{frame.x(), frame.y(), frame.width(), frame.height()};
    co_await request(windowId, operation(QStringLiteral("setFrame"), QStringLiteral("frame"), rectangle));
}

QCoro::Task<> ProcessSecondWindowFacility::showWindow(qint64 windowId)
{
    co_await request(windowId, operation(QStringLiteral("show")));
}

QCoro::Task<> ProcessSecondWindowFacility::closeWindow(qint64 windowId)
{
    const QPointer<SecondWindowProcess> window = _windows.value(windowId);
    if (!window) {
        throw SecondWindowException("no such second window");
    }
    // The window is asked to close; without its connection it would end anyway.
    [[maybe_unused]] const QFuture<QString> ignored = window->request(operation(QStringLiteral("close")));
    window->disconnectWindow();
    co_return;
}

QCoro::Task<QString> ProcessSecondWindowFacility::invokeMethod(qint64 windowId, QString method, QString argument)
{
    QJsonObject call = operation(QStringLiteral("call"), QStringLiteral("method"), method);
    call.insert(QStringLiteral("argument"), argument);
    co_return co_await request(windowId, call);
}

QCoro::Task<QString> ProcessSecondWindowFacility::windowTexts(qint64 windowId)
{
    co_return co_await request(windowId, operation(QStringLiteral("texts")));
}

QCoro::Task<QString> ProcessSecondWindowFacility::request(qint64 windowId, QJsonObject operation)
{
    const QPointer<SecondWindowProcess> window = _windows.value(windowId);
    if (!window) {
        throw SecondWindowException("second window is closed");
    }
    co_return co_await window->request(std::move(operation));
}

int ProcessSecondWindowFacility::openWindowCount() const
{
    int count = 0;
    for (const QPointer<SecondWindowProcess> &window : _windows) {
        count += window && window->isConnected() ? 1 : 0;
    }
    return count;
}

QString ProcessSecondWindowFacility::serverName() const
{
    return _server ? _server->fullServerName() : QString();
}

void ProcessSecondWindowFacility::ensureServer()
{
    if (_server) {
        return;
    }
    // A private folder (mode 0700) in the user's runtime folder keeps other users from the socket.
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty()) {
        base = QDir::tempPath();
    }
    auto folder = std::make_unique<QTemporaryDir>(base + QStringLiteral("/tarvelo-windows-XXXXXX"));
    if (!folder->isValid()) {
        throw SecondWindowException("cannot create the second window folder: " + folder->errorString().toStdString());
    }
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(folder->filePath(QStringLiteral("windows.sock")))) {
        const std::string reason = server->errorString().toStdString();
        delete server;
        throw SecondWindowException("cannot listen for second windows: " + reason);
    }
    connect(server, &QLocalServer::newConnection, this, &ProcessSecondWindowFacility::onNewConnection);
    _socketFolder = std::move(folder);
    _server = server;
}

void ProcessSecondWindowFacility::onNewConnection()
{
    while (QLocalSocket *socket = _server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onHello(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
}

// The first line of a new connection names the window it belongs to; a connection that names no
// window waiting for one is closed.
void ProcessSecondWindowFacility::onHello(QLocalSocket *socket)
{
    if (!socket->canReadLine()) {
        return;
    }
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    disconnect(socket, &QLocalSocket::disconnected, socket, nullptr);
    const QList<QJsonObject> messages = SecondWindowChannel::receive(socket);
    const qint64 windowId = messages.isEmpty() ? -1 : messages.first().value(QStringLiteral("hello")).toInteger(-1);
    const QPointer<SecondWindowProcess> window = _windows.value(windowId);
    if (!window || window->isConnected() || window->hasEnded()) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    window->attach(socket);
}
