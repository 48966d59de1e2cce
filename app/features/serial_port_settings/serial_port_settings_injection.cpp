#include "core/dependencies/injection_container.h"

#include "core/database/app_database.h"
#include "core/dependencies/service_locator.h"
#include "features/serial_port_settings/data/datasources/serial_port_settings_local_data_source.h"
#include "features/serial_port_settings/data/repositories/serial_port_settings_repository.h"
#include "features/serial_port_settings/domain/usecases/get_serial_port_settings_use_case.h"
#include "features/serial_port_settings/domain/usecases/update_serial_port_settings_use_case.h"
#include "features/serial_port_settings/presentation/cubits/get_serial_port_settings_cubit.h"
#include "features/serial_port_settings/presentation/cubits/update_serial_port_settings_cubit.h"

// The port service and the port test's state holder come with the settings screen.
void _initSerialPortSettingsFeature()
{
    sl.registerSingle<ISerialPortSettingsLocalDataSource>(
        [] { return std::make_shared<SerialPortSettingsLocalDataSource>(sl.get<AppDatabase>()); });
    sl.registerSingle<ISerialPortSettingsRepository>(
        [] { return std::make_shared<SerialPortSettingsRepository>(sl.get<ISerialPortSettingsLocalDataSource>()); });
    sl.registerSingle<GetSerialPortSettingsUseCase>(
        [] { return std::make_shared<GetSerialPortSettingsUseCase>(sl.get<ISerialPortSettingsRepository>()); });
    sl.registerSingle<UpdateSerialPortSettingsUseCase>(
        [] { return std::make_shared<UpdateSerialPortSettingsUseCase>(sl.get<ISerialPortSettingsRepository>()); });
    sl.registerPerRequest<GetSerialPortSettingsCubit>(
        [] { return std::make_shared<GetSerialPortSettingsCubit>(sl.get<GetSerialPortSettingsUseCase>()); });
    sl.registerPerRequest<UpdateSerialPortSettingsCubit>(
        [] { return std::make_shared<UpdateSerialPortSettingsCubit>(sl.get<UpdateSerialPortSettingsUseCase>()); });
}
