#include "features/serial_port_settings/presentation/port_name_rule.h"

#include "features/serial_port_settings/domain/entities/network_port_address.h"

#include <QDir>

bool PortNameRule::isAcceptable(const QString &name, const QStringList &detected)
{
    // Comes first because a listed name such as COM3 is not an absolute path.
    if (detected.contains(name)) {
        return true;
    }
    if (name.startsWith(QStringLiteral("tcp://"), Qt::CaseInsensitive)) {
        return NetworkPortAddress::parse(name).has_value();
    }
    return QDir::isAbsolutePath(name);
}
