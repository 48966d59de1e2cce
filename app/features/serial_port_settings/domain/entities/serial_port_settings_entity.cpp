/*
 * Maps a stored parity text to libserialport's constant, ignoring case: "Even" gives
 * SP_PARITY_EVEN, while empty or unknown text falls back to no parity.
 */
#include "features/serial_port_settings/domain/entities/serial_port_settings_entity.h"

#include <libserialport.h>

int SerialPortSettingsEntity::parityCode(const QString &parity)
{
    const QString lowered = parity.toLower();
    if (lowered == QStringLiteral("none")) {
        return SP_PARITY_NONE;
    }
    if (lowered == QStringLiteral("even")) {
        return SP_PARITY_EVEN;
    }
    if (lowered == QStringLiteral("odd")) {
        return SP_PARITY_ODD;
    }
    return SP_PARITY_NONE;
}
