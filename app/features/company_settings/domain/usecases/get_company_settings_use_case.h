#pragma once

#include "core/usecases/repository_use_case.h"
#include "features/company_settings/domain/repositories/i_company_settings_repository.h"

using GetCompanySettingsUseCase = RepositoryUseCase<&ICompanySettingsRepository::getCompanySettings>;
