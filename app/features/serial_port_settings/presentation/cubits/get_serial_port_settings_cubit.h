/*
 * Ties the serial port settings use case to a cubit by instantiating UseCaseCubit, and names its
 * states.
 */
#pragma once

#include "core/state/use_case_cubit.h"
#include "features/serial_port_settings/domain/usecases/get_serial_port_settings_use_case.h"

#include <optional>

// Two successes compare equal: the settings screen compares the records itself.
struct GetSerialPortSettingsSuccess {
    // Empty when no settings row is stored, which is a success and not a failure; check it before
    // use.
    std::optional<SerialPortSettingsEntity> settings;
    bool operator==(const GetSerialPortSettingsSuccess &) const { return true; }
};

using GetSerialPortSettingsCubit = UseCaseCubit<GetSerialPortSettingsUseCase, GetSerialPortSettingsSuccess>;
using GetSerialPortSettingsInitial = GetSerialPortSettingsCubit::Initial;
using GetSerialPortSettingsLoading = GetSerialPortSettingsCubit::Loading;
using GetSerialPortSettingsFailure = GetSerialPortSettingsCubit::Failed;
using GetSerialPortSettingsState = GetSerialPortSettingsCubit::State;
