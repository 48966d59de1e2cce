/*
 * Declares the repository that answers serial port settings requests with Result values. It shares
 * ownership of its data source and knows it by interface alone, so another implementation can be
 * passed in.
 */
#pragma once

#include "features/serial_port_settings/domain/repositories/i_serial_port_settings_repository.h"

#include <memory>

class ISerialPortSettingsLocalDataSource;

class SerialPortSettingsRepository : public ISerialPortSettingsRepository {
public:
    explicit SerialPortSettingsRepository(std::shared_ptr<ISerialPortSettingsLocalDataSource> localDataSource);

    QCoro::Task<Result<std::optional<SerialPortSettingsEntity>>> getSerialPortSettings() override;
    QCoro::Task<Result<Unit>> updateSerialPortSettings(SerialPortSettingsEntity settings) override;

private:
    std::shared_ptr<ISerialPortSettingsLocalDataSource> _localDataSource;
};
