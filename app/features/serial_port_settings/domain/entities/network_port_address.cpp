#include "features/serial_port_settings/domain/entities/network_port_address.h"

#include <QUrl>

std::optional<NetworkPortAddress> NetworkPortAddress::parse(const QString &portName)
{
    const QUrl url(portName, QUrl::StrictMode);
    const int port = url.port(-1);
    if (!url.isValid() || url.scheme().compare(QStringLiteral("tcp"), Qt::CaseInsensitive) != 0 || url.host().isEmpty()
        || port <= 0 || port > 65535 || !url.path().isEmpty()) {
        return std::nullopt;
    }
    return NetworkPortAddress{url.host(), static_cast<quint16>(port)};
}
