#include "features/weight/data/tcp_scale_output.h"

#include "features/serial_port_settings/domain/entities/network_port_address.h"

#include <QCoro/QCoroSignal>
#include <QTcpSocket>

#include <chrono>

namespace {

// Waits until the connection attempt has settled: true once connected, false when it was refused,
// aborted or timed out.
QCoro::Task<bool> connectionSettled(QTcpSocket *socket, std::chrono::milliseconds timeout)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + timeout;
    while (socket->state() != QAbstractSocket::ConnectedState && socket->state() != QAbstractSocket::UnconnectedState) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            co_return false;
        }
        auto stateChange = qCoro(socket, &QAbstractSocket::stateChanged, left);
        co_await stateChange;
    }
    co_return socket->state() == QAbstractSocket::ConnectedState;
}

} // namespace

QCoro::Task<bool> TcpScaleOutput::open(SerialLineSettings)
{
    const std::optional<NetworkPortAddress> address = NetworkPortAddress::parse(_portName);
    if (!address) {
        co_return false;
    }
    close();
    // The attempt owns its socket until it has settled: close() meanwhile only asks it to stop,
    // since the wait is tied to the socket's life.
    auto *socket = new QTcpSocket();
    _socket = socket;
    const std::weak_ptr<int> alive = _lifetime;
    socket->connectToHost(address->host, address->port, QIODevice::WriteOnly);
    const bool connected = co_await connectionSettled(socket, std::chrono::milliseconds(connectTimeoutMs));
    // This output may have been closed or destroyed meanwhile.
    const bool wanted = !alive.expired() && _socket == socket;
    if (connected && wanted) {
        co_return true;
    }
    if (wanted) {
        _socket.clear();
    }
    socket->abort();
    socket->deleteLater();
    co_return false;
}

void TcpScaleOutput::write(const QByteArray &bytes)
{
    if (!_socket || _socket->state() != QAbstractSocket::ConnectedState) {
        return;
    }
    const qint64 room = maxQueuedBytes - _socket->bytesToWrite();
    if (room > 0) {
        _socket->write(bytes.left(room));
    }
}

void TcpScaleOutput::close()
{
    if (!_socket) {
        return;
    }
    QTcpSocket *socket = _socket;
    _socket.clear();
    switch (socket->state()) {
    case QAbstractSocket::ConnectedState:
        // What was already handed over still goes out; the socket goes once it is closed.
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        socket->disconnectFromHost();
        break;
    case QAbstractSocket::UnconnectedState:
        socket->deleteLater();
        break;
    default:
        // Still connecting: the pending open() settles on this abort, outside the caller, and
        // disposes of the socket.
        QMetaObject::invokeMethod(socket, [socket] { socket->abort(); }, Qt::QueuedConnection);
        break;
    }
}
