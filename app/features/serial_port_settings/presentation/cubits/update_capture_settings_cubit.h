/*
 * Instantiates the generic use-case state holder for saving the capture rule. The success state
 * carries no data, and the aliases name the states that SerialPortConfig tests for in its save
 * handling.
 */
#pragma once

#include "core/state/use_case_cubit.h"
#include "features/serial_port_settings/domain/usecases/update_capture_settings_use_case.h"

struct UpdateCaptureSettingsSuccess { bool operator==(const UpdateCaptureSettingsSuccess &) const = default; };

using UpdateCaptureSettingsCubit = UseCaseCubit<UpdateCaptureSettingsUseCase, UpdateCaptureSettingsSuccess>;
using UpdateCaptureSettingsInitial = UpdateCaptureSettingsCubit::Initial;
using UpdateCaptureSettingsLoading = UpdateCaptureSettingsCubit::Loading;
using UpdateCaptureSettingsFailed = UpdateCaptureSettingsCubit::Failed;
using UpdateCaptureSettingsState = UpdateCaptureSettingsCubit::State;
