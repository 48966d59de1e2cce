/*
 * Names the state holder that saves the port settings, together with its states. Success carries
 * no data, so a screen that needs the stored values has to read them again, as SerialPortConfig
 * does.
 */
#pragma once

#include "core/state/use_case_cubit.h"
#include "features/serial_port_settings/domain/usecases/update_serial_port_settings_use_case.h"

struct UpdateSerialPortSettingsSuccess { bool operator==(const UpdateSerialPortSettingsSuccess &) const = default; };

using UpdateSerialPortSettingsCubit = UseCaseCubit<UpdateSerialPortSettingsUseCase, UpdateSerialPortSettingsSuccess>;
using UpdateSerialPortSettingsInitial = UpdateSerialPortSettingsCubit::Initial;
using UpdateSerialPortSettingsLoading = UpdateSerialPortSettingsCubit::Loading;
using UpdateSerialPortSettingsFailed = UpdateSerialPortSettingsCubit::Failed;
using UpdateSerialPortSettingsState = UpdateSerialPortSettingsCubit::State;
