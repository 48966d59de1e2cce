/*
 * Saves the port settings by handing the use case to run(), along with a mapping from its Unit
 * result to the empty success state.
 */
#include "features/serial_port_settings/presentation/cubits/update_serial_port_settings_cubit.h"

#include "features/serial_port_settings/domain/usecases/update_serial_port_settings_use_case.h"

UpdateSerialPortSettingsCubit::UpdateSerialPortSettingsCubit(std::shared_ptr<UpdateSerialPortSettingsUseCase> useCase)
    : OperationCubit(UpdateSerialPortSettingsInitial{}), _useCase(std::move(useCase))
{
}

QCoro::Task<> UpdateSerialPortSettingsCubit::call(SerialPortSettingsEntity settings)
{
    // The lambda holds its own copies of the use case pointer and the settings, not references to
    // the caller's.
    return run([useCase = _useCase, settings] { return useCase->call(settings); },
               [](const Unit &) { return UpdateSerialPortSettingsSuccess{}; });
}
