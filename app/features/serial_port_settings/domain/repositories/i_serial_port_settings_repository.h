/*
 * Contract for loading and saving the serial port settings asynchronously as Result values; a
 * successful load may hold an empty optional, meaning nothing is stored.
 */
#pragma once

#include "core/utils/result.h"
#include "features/serial_port_settings/domain/entities/serial_port_settings_entity.h"

#include <QCoro/QCoroTask>

#include <optional>

class ISerialPortSettingsRepository {
public:
    virtual ~ISerialPortSettingsRepository() = default;
    virtual QCoro::Task<Result<std::optional<SerialPortSettingsEntity>>> getSerialPortSettings() = 0;
    virtual QCoro::Task<Result<Unit>> updateSerialPortSettings(SerialPortSettingsEntity settings) = 0;
};
