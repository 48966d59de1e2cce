/*
 * Reads a network indicator through a QTcpSocket that open() creates, so the socket belongs to the
 * thread that uses it. lookUp() must come first, because it parses the address open() connects to.
 * A closed connection shows up in inputWaiting().
 */
#include "features/weight/data/tcp_scale_transport.h"

#include "features/weight/data/scale_transport_exception.h"

#include <QTcpSocket>

TcpScaleTransport::TcpScaleTransport(QString portName) : _portName(std::move(portName)) {}

TcpScaleTransport::~TcpScaleTransport()
{
    close();
}

void TcpScaleTransport::lookUp()
{
    const std::optional<NetworkPortAddress> address = NetworkPortAddress::parse(_portName);
    if (!address) {
        throw ScaleTransportException(QStringLiteral("adresse reseau invalide: %1").arg(_portName));
    }
    _address = *address;
}

bool TcpScaleTransport::open()
{
    _socket = std::make_unique<QTcpSocket>();
    _socket->connectToHost(_address.host, _address.port);
    if (!_socket->waitForConnected(connectTimeoutMs)) {
        _lastError = _socket->errorString();
        // The error text is copied before the socket that holds it goes.
        _socket.reset();
        return false;
    }
    return true;
}

void TcpScaleTransport::waitForInput(int timeoutMs)
{
    // waitForReadyRead() waits for new data, so with bytes already buffered it could sit out the
    // whole timeout.
    if (_socket->bytesAvailable() == 0 && _socket->state() == QAbstractSocket::ConnectedState) {
        _socket->waitForReadyRead(timeoutMs);
    }
}

int TcpScaleTransport::inputWaiting()
{
    const qint64 available = _socket->bytesAvailable();
    // Buffered bytes come before the state check, so what the indicator sent just before closing
    // is still read.
    if (available > 0) {
        return static_cast<int>(qMin<qint64>(available, std::numeric_limits<int>::max()));
    }
    if (_socket->state() != QAbstractSocket::ConnectedState) {
        _linkLost = true;
        _lastError = _socket->errorString();
        return -1;
    }
    return 0;
}

std::optional<QByteArray> TcpScaleTransport::read(int count)
{
    const QByteArray bytes = _socket->read(count);
    // The reader asks only for bytes reported ready, so getting none counts as an error.
    if (bytes.isEmpty() && count > 0) {
        _lastError = _socket->errorString();
        return std::nullopt;
    }
    return bytes;
}

void TcpScaleTransport::close()
{
    if (_socket) {
        _socket->abort();
        _socket.reset();
    }
}
