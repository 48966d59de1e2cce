/*
 * Runs the load use case through run() and wraps the loaded value in a success state, even when
 * the optional is empty. The lambda shares ownership of the use case.
 */
#include "features/serial_port_settings/presentation/cubits/get_serial_port_settings_cubit.h"

#include "features/serial_port_settings/domain/usecases/get_serial_port_settings_use_case.h"

GetSerialPortSettingsCubit::GetSerialPortSettingsCubit(std::shared_ptr<GetSerialPortSettingsUseCase> useCase)
    : OperationCubit(GetSerialPortSettingsInitial{}), _useCase(std::move(useCase))
{
}

QCoro::Task<> GetSerialPortSettingsCubit::call()
{
    return run([useCase = _useCase] { return useCase->call(); },
               [](const std::optional<SerialPortSettingsEntity> &settings) { return GetSerialPortSettingsSuccess{settings}; });
}
