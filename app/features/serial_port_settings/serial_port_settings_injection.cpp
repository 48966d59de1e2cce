#include "core/dependencies/injection_container.h"

#include "core/database/app_database.h"
#include "core/dependencies/registration.h"
#include "features/serial_port_settings/data/datasources/serial_port_settings_local_data_source.h"
#include "features/serial_port_settings/data/repositories/serial_port_settings_repository.h"
#include "features/serial_port_settings/presentation/cubits/get_serial_port_settings_cubit.h"
#include "features/parametrages/presentation/parametrages_tab.h"
#include "features/serial_port_settings/presentation/config_pesee_form.h"
#include "features/serial_port_settings/presentation/cubits/update_serial_port_settings_cubit.h"

// The port service and the port test's state holder come with the settings screen.
void wiring::_initSerialPortSettingsFeature()
{
    registerSingleOn<ISerialPortSettingsLocalDataSource, SerialPortSettingsLocalDataSource, AppDatabase>();
    registerSingleOn<ISerialPortSettingsRepository, SerialPortSettingsRepository, ISerialPortSettingsLocalDataSource>();
    registerRepositoryUseCase<GetSerialPortSettingsUseCase>();
    registerRepositoryUseCase<UpdateSerialPortSettingsUseCase>();
    registerUseCaseCubit<GetSerialPortSettingsCubit>();
    registerUseCaseCubit<UpdateSerialPortSettingsCubit>();
    ParametragesTabRegistry::instance().registerView(ParametragesTab::cfp, [] { return new ConfigPeseeForm(); });
}
