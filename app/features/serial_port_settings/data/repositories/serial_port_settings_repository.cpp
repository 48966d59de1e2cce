/*
 * Passes serial port settings calls on to the local data source and has BaseRepoMixin::handler
 * turn the outcome into a Result.
 */
#include "features/serial_port_settings/data/repositories/serial_port_settings_repository.h"

#include "core/utils/base_repo_mixin.h"
#include "features/serial_port_settings/data/datasources/i_serial_port_settings_local_data_source.h"

SerialPortSettingsRepository::SerialPortSettingsRepository(std::shared_ptr<ISerialPortSettingsLocalDataSource> localDataSource)
    : _localDataSource(std::move(localDataSource))
{
}

QCoro::Task<Result<std::optional<SerialPortSettingsEntity>>> SerialPortSettingsRepository::getSerialPortSettings()
{
    // An empty optional is still a success here: it means that no settings row exists. The lambda
    // owns a share of the source and does not need this.
    return BaseRepoMixin::handler([store = _localDataSource] { return store->getSerialPortSettings(); });
}

QCoro::Task<Result<Unit>> SerialPortSettingsRepository::updateSerialPortSettings(SerialPortSettingsEntity settings)
{
    return BaseRepoMixin::handler([store = _localDataSource, settings] { return store->updateSerialPortSettings(settings); });
}
