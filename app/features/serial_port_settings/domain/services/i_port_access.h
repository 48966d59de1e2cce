#pragma once

#include "features/serial_port_settings/domain/entities/serial_port_settings_entity.h"
#include "features/serial_port_settings/domain/services/port_reading.h"

#include <QStringList>

#include <memory>

// The ports as the scale link reaches them: serial ports through libserialport and network
// indicators named tcp://host:port. The weight reader provides it, so that a port test opens a
// port exactly the way the reader will.
class IPortAccess {
public:
    virtual ~IPortAccess() = default;

    // The serial ports present, in the order the system lists them; empty when listing fails.
    virtual QStringList availablePortNames() = 0;
    // Starts reading the input port of `settings` with its line parameters.
    virtual std::unique_ptr<PortReading> startReading(const SerialPortSettingsEntity &settings) = 0;
};
