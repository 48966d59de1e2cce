/*
 * Reads and writes the serial port settings through AppDatabase. A read maps the row to an entity
 * and reports a missing row as an empty optional, leaving the choice of defaults to the caller. A
 * write maps the entity to a change set stamped with the current time. Both run inside
 * guardStoreCall.
 */
#include "features/serial_port_settings/data/datasources/serial_port_settings_local_data_source.h"

#include "core/database/app_database.h"
#include "core/errors/store_error_wrapping.h"

namespace {

// Filled by position: the order must follow the members of SerialPortSettingsEntity. Neighbours
// such as baudRate and dataBits share a type, so swapping them would still compile.
SerialPortSettingsEntity toEntity(const SerialPortSetting &row)
{
    return SerialPortSettingsEntity{row.id,       row.portName,       row.baudRate,       row.dataBits,       row.parity,
                                    row.stopBits, row.isActive,       row.outputType,     row.outputPortName, row.outputBaudRate,
                                    row.outputDataBits, row.outputParity, row.outputStopBits, row.updatedAt};
}

// Every column but the id, so that a record built from defaults still overwrites the one row.
SerialPortSettingsCompanion toChangeSet(const SerialPortSettingsEntity &settings)
{
    SerialPortSettingsCompanion change;
    change.portName = settings.portName;
    change.baudRate = settings.baudRate;
    change.dataBits = settings.dataBits;
    change.parity = settings.parity;
    change.stopBits = settings.stopBits;
    change.isActive = settings.isActive;
    change.outputType = settings.outputType;
    change.outputPortName = settings.outputPortName;
    change.outputBaudRate = settings.outputBaudRate;
    change.outputDataBits = settings.outputDataBits;
    change.outputParity = settings.outputParity;
    change.outputStopBits = settings.outputStopBits;
    // The time of this save, in local time; the updatedAt carried by the entity is ignored.
    change.updatedAt = std::optional<QDateTime>(QDateTime::currentDateTime());
    return change;
}

} // namespace

SerialPortSettingsLocalDataSource::SerialPortSettingsLocalDataSource(std::shared_ptr<AppDatabase> database)
    : _database(std::move(database))
{
}

QCoro::Task<std::optional<SerialPortSettingsEntity>> SerialPortSettingsLocalDataSource::getSerialPortSettings()
{
    return guardStoreCall([this]() -> QCoro::Task<std::optional<SerialPortSettingsEntity>> {
        const std::optional<SerialPortSetting> row = co_await _database->getSerialPortSettings();
        co_return row ? std::optional<SerialPortSettingsEntity>(toEntity(*row)) : std::nullopt;
    });
}

QCoro::Task<> SerialPortSettingsLocalDataSource::updateSerialPortSettings(SerialPortSettingsEntity settings)
{
    // This function is not a coroutine, so its parameter ends when it returns; moving the settings
    // into the lambda lets the write use them later. Captures live in the lambda object, which
    // therefore has to outlive the task.
    return guardStoreCall([this, settings = std::move(settings)]() -> QCoro::Task<> {
        const SerialPortSettingsCompanion change = toChangeSet(settings);
        co_await _database->updateSerialPortSettings(change);
    });
}
