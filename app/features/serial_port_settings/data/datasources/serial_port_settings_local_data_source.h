/*
 * Declares the data source that keeps the serial port settings in AppDatabase, held through a
 * shared pointer so that the forward declaration below is enough here.
 */
#pragma once

#include "features/serial_port_settings/data/datasources/i_serial_port_settings_local_data_source.h"

#include <memory>

class AppDatabase;

class SerialPortSettingsLocalDataSource : public ISerialPortSettingsLocalDataSource {
public:
    explicit SerialPortSettingsLocalDataSource(std::shared_ptr<AppDatabase> database);

    QCoro::Task<std::optional<SerialPortSettingsEntity>> getSerialPortSettings() override;
    QCoro::Task<> updateSerialPortSettings(SerialPortSettingsEntity settings) override;

private:
    std::shared_ptr<AppDatabase> _database;
};
