#pragma once

#include "features/serial_port_settings/domain/entities/serial_port_settings_entity.h"

#include <QCoro/QCoroTask>

#include <optional>

// The serial port settings row in the local database. Raises LocalStorageException only.
class ISerialPortSettingsLocalDataSource {
public:
    virtual ~ISerialPortSettingsLocalDataSource() = default;
    virtual QCoro::Task<std::optional<SerialPortSettingsEntity>> getSerialPortSettings() = 0;
    virtual QCoro::Task<> updateSerialPortSettings(SerialPortSettingsEntity settings) = 0;
};
