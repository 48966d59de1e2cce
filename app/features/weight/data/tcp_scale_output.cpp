#include "features/weight/data/tcp_scale_output.h"

#include "features/weight/data/network_port_address.h"

#include <QCoro/QCoroAbstractSocket>
#include <QTcpSocket>

QCoro::Task<bool> TcpScaleOutput::open(SerialLineSettings)
{
    const std::optional<NetworkPortAddress> address = NetworkPortAddress::parse(_portName);
    if (!address) {
        co_return false;
    }
    // The socket is owned through a QPointer so that close() during the connection attempt is safe.
    QPointer<QTcpSocket> socket = new QTcpSocket();
    _socket = socket;
    const bool connected = co_await qCoro(socket.get()).connectToHost(address->host, address->port, QIODevice::WriteOnly,
                                                                       QAbstractSocket::AnyIPProtocol,
                                                                       std::chrono::milliseconds(connectTimeoutMs));
    if (!socket) {
        co_return false;
    }
    if (!connected) {
        close();
        co_return false;
    }
    co_return true;
}

void TcpScaleOutput::write(const QByteArray &bytes)
{
    if (_socket && _socket->state() == QAbstractSocket::ConnectedState) {
        _socket->write(bytes);
    }
}

void TcpScaleOutput::close()
{
    if (!_socket) {
        return;
    }
    // What was already handed over still goes out; the socket goes once it is closed.
    QTcpSocket *socket = _socket;
    _socket.clear();
    if (socket->state() == QAbstractSocket::ConnectedState) {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        socket->disconnectFromHost();
    } else {
        socket->abort();
        socket->deleteLater();
    }
}
