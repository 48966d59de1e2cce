#pragma once

#include "features/serial_port_settings/domain/entities/serial_port_settings_entity.h"
#include "features/serial_port_settings/domain/services/port_reading.h"

#include <QPointer>
#include <QStringList>

// The ports offered on the settings screen and the one test connection the screen may hold.
class ISerialPortService {
public:
    virtual ~ISerialPortService() = default;

    virtual QStringList getAvailablePorts() = 0;
    // Closes the current test connection, then opens the input port of `settings` in the
    // background and returns its reading, which the service owns until closeConnection() or the
    // end of the test's time limit.
    virtual QPointer<PortReading> testConnection(const SerialPortSettingsEntity &settings) = 0;
    virtual void closeConnection() = 0;
};
