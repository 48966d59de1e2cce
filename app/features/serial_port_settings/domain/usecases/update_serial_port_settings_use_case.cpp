/*
 * Forwards a save to the repository, moving the by-value settings along to spare another copy, and
 * returns its task unchanged.
 */
#include "features/serial_port_settings/domain/usecases/update_serial_port_settings_use_case.h"

UpdateSerialPortSettingsUseCase::UpdateSerialPortSettingsUseCase(std::shared_ptr<ISerialPortSettingsRepository> repository)
    : _repository(std::move(repository))
{
}

QCoro::Task<Result<Unit>> UpdateSerialPortSettingsUseCase::call(SerialPortSettingsEntity settings)
{
    return _repository->updateSerialPortSettings(std::move(settings));
}
