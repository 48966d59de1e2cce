/*
 * Runs each second window as a child process and drives it with JSON requests over a local socket.
 * createWindow() starts the program with the listener's server name and a window id; when a
 * connection introduces itself with that id, onWindowIntroduced() attaches it to the matching
 * entry of _windows. Later operations look the id up in the same map and raise
 * SecondWindowException once it is gone. An entry leaves the map when its window has ended, while
 * the object itself stays until its process is released.
 */
#include "core/platform/process_second_window_facility.h"

#include "core/platform/second_window_listener.h"
#include "core/platform/second_window_process.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QJsonArray>
#include <QLocalSocket>

namespace {
// Builds the message with at most one extra member: operation("setTitle", "title", "A") gives
// {"op": "setTitle", "title": "A"}.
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
    : QObject(parent), _program(program.isEmpty() ? QCoreApplication::applicationFilePath() : std::move(program)),
      _listener(new SecondWindowListener(this))
{
    connect(_listener, &SecondWindowListener::windowIntroduced, this, &ProcessSecondWindowFacility::onWindowIntroduced);
}

// Windows that have ended but whose process is still given time to go are children too.
ProcessSecondWindowFacility::~ProcessSecondWindowFacility()
{
    _windows.clear();
    // Deleted here rather than by QObject's destructor, which runs once _windows is destroyed: a
    // signal from a departing window still finds a live map.
    qDeleteAll(findChildren<SecondWindowProcess *>(Qt::FindDirectChildrenOnly));
}

QCoro::Task<qint64> ProcessSecondWindowFacility::createWindow(QString arguments)
{
    _listener->ensureListening();
    // Ids are not reused, so a late connection meant for an ended window cannot reach a newer one.
    const qint64 windowId = ++_nextWindowId;
    auto *window = new SecondWindowProcess(windowId, this);
    // Entered before the process starts, because onWindowIntroduced() looks for the window here.
    _windows.insert(windowId, window);
    connect(window, &SecondWindowProcess::ended, this, [this, windowId] { _windows.remove(windowId); });
    // The object goes once its process has: waiting for that would hold this thread.
    connect(window, &SecondWindowProcess::released, window, &QObject::deleteLater);
    QPointer<SecondWindowProcess> guard(window);
    window->start(_program, {serverOption, _listener->serverName(), QStringLiteral("multi_window"), QString::number(windowId), arguments},
                  startTimeoutMs);
    // Settles once, whatever happens to the window object meanwhile.
    const QFuture<void> settled = window->startSettled();
    co_await settled;
    // The window may have been deleted during the wait, which leaves the guard null; a start that
    // settled without a connection is a failure too.
    if (!guard || !guard->isConnected()) {
        throw SecondWindowException("second window did not start");
    }
    co_return windowId;
}

QCoro::Task<> ProcessSecondWindowFacility::setWindowTitle(qint64 windowId, QString title)
{
    // The text of the answer is dropped, but an exception from request() still reaches the caller.
    co_await request(windowId, operation(QStringLiteral("setTitle"), QStringLiteral("title"), title));
}

QCoro::Task<> ProcessSecondWindowFacility::setWindowFrame(qint64 windowId, QRect frame)
{
    // Sent as position then size: a frame at (10, 20) of 300 by 200 becomes [10, 20, 300, 200].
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
    // The close request is handed over before the connection is given up, and neither its answer
    // nor the end of the process is awaited.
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

QCoro::Task<QString> ProcessSecondWindowFacility::windowPaints(qint64 windowId)
{
    const QJsonObject paints = operation(QStringLiteral("paints"));
    co_return co_await request(windowId, paints);
}

QCoro::Task<QString> ProcessSecondWindowFacility::request(qint64 windowId, QJsonObject operation)
{
    // value() gives a null pointer for an id it does not hold, so a window that has ended and an
    // id never given fail alike. The QPointer also covers an object deleted while still in the
    // map.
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
        // A window still starting is in the map without a connection and is not counted: three
        // entries with one still starting give 2.
        count += window && window->isConnected() ? 1 : 0;
    }
    return count;
}

QString ProcessSecondWindowFacility::serverName() const
{
    return _listener->serverName();
}

// A connection that names no window waiting for one is closed.
void ProcessSecondWindowFacility::onWindowIntroduced(QLocalSocket *socket, qint64 windowId)
{
    const QPointer<SecondWindowProcess> window = _windows.value(windowId);
    // A second connection for the same id is refused as well, so it cannot replace the one the
    // window already has.
    if (!window || window->isConnected() || window->hasEnded()) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    window->attach(socket);
}
