/*
 * Names the states of a settings save, built from UseCaseCubit around the update use case.
 */
#pragma once

#include "core/state/use_case_cubit.h"
#include "features/company_settings/domain/usecases/update_company_settings_use_case.h"

/* Carries no data: an observer that wants the stored values has to load them again, as the form
   does. */
struct UpdateCompanySettingsSuccess { bool operator==(const UpdateCompanySettingsSuccess &) const = default; };

using UpdateCompanySettingsCubit = UseCaseCubit<UpdateCompanySettingsUseCase, UpdateCompanySettingsSuccess>;
using UpdateCompanySettingsInitial = UpdateCompanySettingsCubit::Initial;
using UpdateCompanySettingsLoading = UpdateCompanySettingsCubit::Loading;
using UpdateCompanySettingsFailed = UpdateCompanySettingsCubit::Failed;
using UpdateCompanySettingsState = UpdateCompanySettingsCubit::State;
