#pragma once

#include <QStringList>

// Which typed port names may be saved: a port the system lists, an absolute device path, or a
// network indicator written tcp://host:port with a port from 1 to 65535.
class PortNameRule {
public:
    static bool isAcceptable(const QString &name, const QStringList &detected);
};
