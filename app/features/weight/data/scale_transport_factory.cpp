/*
 * Chooses the serial or the TCP class from the port name, using one test for input and output so
 * that both directions treat a name alike.
 */
#include "features/weight/data/scale_transport_factory.h"

#include "features/weight/data/serial_scale_output.h"
#include "features/weight/data/serial_scale_transport.h"
#include "features/weight/data/tcp_scale_output.h"
#include "features/weight/data/tcp_scale_transport.h"

bool ScaleTransportFactory::isNetworkName(const QString &portName)
{
    // The prefix alone decides, in any letter case; a malformed remainder is rejected later, when
    // TcpScaleTransport::lookUp() parses it.
    return portName.startsWith(QStringLiteral("tcp://"), Qt::CaseInsensitive);
}

std::unique_ptr<IScaleTransport> ScaleTransportFactory::createInput(const QString &portName)
{
    if (isNetworkName(portName)) {
        return std::make_unique<TcpScaleTransport>(portName);
    }
    return std::make_unique<SerialScaleTransport>(portName);
}

std::unique_ptr<IScaleOutput> ScaleTransportFactory::createOutput(const QString &portName)
{
    if (isNetworkName(portName)) {
        return std::make_unique<TcpScaleOutput>(portName);
    }
    return std::make_unique<SerialScaleOutput>(portName);
}
