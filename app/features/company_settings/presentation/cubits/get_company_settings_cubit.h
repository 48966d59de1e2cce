/*
 * Defines the success state of a settings load and names the other states taken from UseCaseCubit,
 * so that observers can match on them.
 */
#pragma once

#include "core/state/use_case_cubit.h"
#include "features/company_settings/domain/usecases/get_company_settings_use_case.h"

#include <optional>

struct GetCompanySettingsSuccess {
    /* Empty when the load succeeded but returned no record, which is not a failure. */
    std::optional<CompanySettingsEntity> settings;
    bool operator==(const GetCompanySettingsSuccess &) const = default;
};

using GetCompanySettingsCubit = UseCaseCubit<GetCompanySettingsUseCase, GetCompanySettingsSuccess>;
using GetCompanySettingsInitial = GetCompanySettingsCubit::Initial;
using GetCompanySettingsLoading = GetCompanySettingsCubit::Loading;
using GetCompanySettingsFailure = GetCompanySettingsCubit::Failed;
using GetCompanySettingsState = GetCompanySettingsCubit::State;
