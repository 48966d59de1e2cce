#pragma once

#include <QString>

#include <optional>

// The host and port of a name of the form tcp://host:port.
struct NetworkPortAddress {
    QString host;
    quint16 port = 0;

    // None when the name is not a complete tcp://host:port address.
    static std::optional<NetworkPortAddress> parse(const QString &portName);
};
