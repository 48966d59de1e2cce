/*
 * Hands the load request straight to the repository and returns its task unchanged, empty optional
 * included.
 */
#include "features/serial_port_settings/domain/usecases/get_serial_port_settings_use_case.h"

GetSerialPortSettingsUseCase::GetSerialPortSettingsUseCase(std::shared_ptr<ISerialPortSettingsRepository> repository)
    : _repository(std::move(repository))
{
}

QCoro::Task<Result<std::optional<SerialPortSettingsEntity>>> GetSerialPortSettingsUseCase::call()
{
    return _repository->getSerialPortSettings();
}
