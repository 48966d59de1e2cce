/*
 * Registers what the port settings and the capture rule need, from data source through repository
 * and use cases to cubits, then registers the two tabs that show them. Registrations name
 * interfaces, so an implementation can be swapped here without touching its users. The tabs are
 * given as factories: their dependencies are looked up when a view is built, not while this
 * function runs.
 */
#include "core/dependencies/injection_container.h"

#include "core/database/app_database.h"
#include "core/dependencies/registration.h"
#include "features/parametrages/presentation/parametrages_tab.h"
#include "features/serial_port_settings/data/datasources/serial_port_settings_local_data_source.h"
#include "features/serial_port_settings/data/repositories/serial_port_settings_repository.h"
#include "features/serial_port_settings/data/services/serial_port_service.h"
#include "features/serial_port_settings/presentation/config_pesee_form.h"
#include "features/serial_port_settings/presentation/cubits/get_serial_port_settings_cubit.h"
#include "features/serial_port_settings/presentation/cubits/test_serial_port_cubit.h"
#include "features/serial_port_settings/presentation/cubits/update_serial_port_settings_cubit.h"
#include "features/serial_port_settings/presentation/serial_port_config.h"
// Capture rule of the station
#include "features/serial_port_settings/data/datasources/capture_settings_local_data_source.h"
#include "features/serial_port_settings/data/repositories/capture_settings_repository.h"

// The port service reaches the ports through the IPortAccess that the weight feature registers.
void wiring::_initSerialPortSettingsFeature()
{
    // Both settings chains start from AppDatabase: the data source is built on it and the
    // repository on the data source. Each step asks for the interface registered by the step
    // before.
    registerSingleOn<ISerialPortSettingsLocalDataSource, SerialPortSettingsLocalDataSource, AppDatabase>();
    registerSingleOn<ISerialPortSettingsRepository, SerialPortSettingsRepository, ISerialPortSettingsLocalDataSource>();
    registerRepositoryUseCase<GetSerialPortSettingsUseCase>();
    registerRepositoryUseCase<UpdateSerialPortSettingsUseCase>();
    registerUseCaseCubit<GetSerialPortSettingsCubit>();
    registerUseCaseCubit<UpdateSerialPortSettingsCubit>();
    registerSingleOn<ISerialPortService, SerialPortService, IPortAccess>();
    // Registered per request because a test dialog owns its cubit and closes the port with it; a
    // shared instance would tie one dialog's test to another's.
    sl.registerPerRequest<TestSerialPortCubit>([] { return std::make_shared<TestSerialPortCubit>(sl.get<ISerialPortService>()); });
    // Capture rule of the station
    registerSingleOn<ICaptureSettingsLocalDataSource, CaptureSettingsLocalDataSource, AppDatabase>();
    registerSingleOn<ICaptureSettingsRepository, CaptureSettingsRepository, ICaptureSettingsLocalDataSource>();
    registerRepositoryUseCase<GetCaptureSettingsUseCase>();
    registerRepositoryUseCase<UpdateCaptureSettingsUseCase>();
    registerUseCaseCubit<GetCaptureSettingsCubit>();
    registerUseCaseCubit<UpdateCaptureSettingsCubit>();
    // This form takes no arguments, so it gets nothing from the container at this point.
    ParametragesTabRegistry::instance().registerView(ParametragesTab::cfp, [] { return new ConfigPeseeForm(); });
    // The two appliers are optional. They are looked up when the tab is built, so one registered
    // after this function has run is still found, and null is passed when there is none. get is
    // called only after isRegistered has answered yes.
    ParametragesTabRegistry::instance().registerView(ParametragesTab::configCom, [] {
        // The braces fill the dependencies by position, so their order matters. The test cubit
        // goes in as a function rather than an object, so that a new one can be made for each
        // test.
        return new SerialPortConfig({sl.get<GetSerialPortSettingsCubit>(), sl.get<UpdateSerialPortSettingsCubit>(),
                                     sl.get<ISerialPortService>(), [] { return sl.get<TestSerialPortCubit>(); },
                                     sl.get<GetCaptureSettingsCubit>(), sl.get<UpdateCaptureSettingsCubit>(),
                                     sl.isRegistered<ICaptureSettingsApplier>() ? sl.get<ICaptureSettingsApplier>() : nullptr,
                                     sl.isRegistered<IScaleSettingsApplier>() ? sl.get<IScaleSettingsApplier>() : nullptr});
    });
}
