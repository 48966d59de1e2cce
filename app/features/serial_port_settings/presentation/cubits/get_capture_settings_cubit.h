/*
 * Ties the capture settings use case to a cubit by instantiating UseCaseCubit, and gives its
 * states names of their own.
 */
#pragma once

#include "core/state/use_case_cubit.h"
#include "features/serial_port_settings/domain/usecases/get_capture_settings_use_case.h"

/* Carries the loaded settings; two successes are equal when rule, window and tolerance all match. */
struct GetCaptureSettingsSuccess {
    CaptureSettingsEntity settings;
    bool operator==(const GetCaptureSettingsSuccess &) const = default;
};

using GetCaptureSettingsCubit = UseCaseCubit<GetCaptureSettingsUseCase, GetCaptureSettingsSuccess>;
using GetCaptureSettingsInitial = GetCaptureSettingsCubit::Initial;
using GetCaptureSettingsLoading = GetCaptureSettingsCubit::Loading;
using GetCaptureSettingsFailure = GetCaptureSettingsCubit::Failed;
using GetCaptureSettingsState = GetCaptureSettingsCubit::State;
