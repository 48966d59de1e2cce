/*
 * Connects a second window's process to the main window's process and carries out what that side
 * asks. Once connectToMainWindow() has sent the hello line, incoming lines reach onMessages(),
 * which has answer() act on one object at a time and sends back one reply for each. Window
 * operations need a window given by attachWindow(), while a "call" needs only the handler and gets
 * an empty reply without one. The window-managing methods of the interface raise here, since they
 * belong to the main window's side.
 */
#include "core/platform/second_window_client.h"

#include "core/platform/second_window_channel.h"
#include "core/platform/second_window_paint_log.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLocalSocket>
#include <QWidget>

namespace {
// The co_return makes this a coroutine, so the exception is kept in the task and raised where the
// task is awaited, not at the call.
QCoro::Task<> notFromASecondWindow()
{
    throw SecondWindowException("a second window cannot manage windows");
    co_return;
}
} // namespace

SecondWindowClient::SecondWindowClient(QObject *parent) : QObject(parent) {}

bool SecondWindowClient::connectToMainWindow(const QString &serverName, qint64 windowId)
{
    _socket = new QLocalSocket(this);
    _socket->connectToServer(serverName);
    if (!_socket->waitForConnected(connectTimeoutMs)) {
        return false;
    }
    connect(_socket, &QLocalSocket::readyRead, this, &SecondWindowClient::onMessages);
    // Queued, the quit is carried out by the event loop; called directly before exec() it would
    // have no effect.
    connect(_socket, &QLocalSocket::disconnected, QCoreApplication::instance(), [] { QCoreApplication::quit(); },
            Qt::QueuedConnection);
    // This must be the first line sent, because the listener reads the window's identifier from
    // it.
    SecondWindowChannel::send(_socket, {{QStringLiteral("hello"), windowId}});
    _socket->flush();
    return true;
}

QCoro::Task<qint64> SecondWindowClient::createWindow(QString)
{
    co_await notFromASecondWindow();
    co_return -1;
}

QCoro::Task<> SecondWindowClient::setWindowTitle(qint64, QString) { return notFromASecondWindow(); }
QCoro::Task<> SecondWindowClient::setWindowFrame(qint64, QRect) { return notFromASecondWindow(); }
QCoro::Task<> SecondWindowClient::showWindow(qint64) { return notFromASecondWindow(); }
QCoro::Task<> SecondWindowClient::closeWindow(qint64) { return notFromASecondWindow(); }

QCoro::Task<QString> SecondWindowClient::invokeMethod(qint64, QString, QString)
{
    co_await notFromASecondWindow();
    co_return QString();
}

void SecondWindowClient::onMessages()
{
    for (const QJsonObject &operation : SecondWindowChannel::receive(_socket)) {
        QJsonObject reply = answer(operation);
        // The other side finds the waiting request by this number, so it goes back unchanged.
        reply.insert(QStringLiteral("seq"), operation.value(QStringLiteral("seq")));
        SecondWindowChannel::send(_socket, reply);
    }
}

QJsonObject SecondWindowClient::answer(const QJsonObject &operation)
{
    const QString op = operation.value(QStringLiteral("op")).toString();
    if (op == QStringLiteral("call")) {
        const QString reply = _handler ? _handler(operation.value(QStringLiteral("method")).toString(),
                                                  operation.value(QStringLiteral("argument")).toString())
                                       : QString();
        return {{QStringLiteral("reply"), reply}};
    }
    if (!_window) {
        return {{QStringLiteral("error"), QStringLiteral("second window has no window yet")}};
    }
    if (op == QStringLiteral("setTitle")) {
        _window->setWindowTitle(operation.value(QStringLiteral("title")).toString());
    } else if (op == QStringLiteral("setFrame")) {
        // [10, 20, 800, 600] places the window at (10, 20), 800 wide and 600 high; a missing or
        // non-numeric entry counts as 0.
        const QJsonArray frame = operation.value(QStringLiteral("frame")).toArray();
        _window->setGeometry(frame.at(0).toInt(), frame.at(1).toInt(), frame.at(2).toInt(), frame.at(3).toInt());
    } else if (op == QStringLiteral("close")) {
        // As if the user closed it: the process ends with its last window.
        QMetaObject::invokeMethod(_window, &QWidget::close, Qt::QueuedConnection);
    } else if (op == QStringLiteral("texts")) {
        return {{QStringLiteral("reply"), visibleTexts()}};
    } else if (op == QStringLiteral("paints")) {
        return {{QStringLiteral("reply"), takePaints()}};
    } else if (op == QStringLiteral("show")) {
        _window->show();
        _window->raise();
        _window->activateWindow();
    } else {
        return {{QStringLiteral("error"), QStringLiteral("unknown window operation: ") + op}};
    }
    // For "close" this reply is written before the queued close runs, so the request is answered
    // before the window goes.
    return {{QStringLiteral("reply"), QString()}};
}

QString SecondWindowClient::visibleTexts() const
{
    QJsonObject texts;
    for (const QLabel *label : _window->findChildren<QLabel *>()) {
        // isVisibleTo() leaves the window's own state aside: a label counts as shown even while
        // the whole window is hidden.
        if (!label->objectName().isEmpty() && label->isVisibleTo(_window)) {
            texts.insert(label->objectName(), label->text());
        }
    }
    return QString::fromUtf8(QJsonDocument(texts).toJson(QJsonDocument::Compact));
}

QString SecondWindowClient::takePaints()
{
    if (!_paintLog) {
        _paintLog = new SecondWindowPaintLog(_window, this);
    }
    return QString::fromUtf8(QJsonDocument(_paintLog->take()).toJson(QJsonDocument::Compact));
}
