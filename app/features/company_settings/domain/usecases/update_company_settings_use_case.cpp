/*
 * Hands a settings record to the repository for saving and returns its task unchanged.
 */
#include "features/company_settings/domain/usecases/update_company_settings_use_case.h"

UpdateCompanySettingsUseCase::UpdateCompanySettingsUseCase(std::shared_ptr<ICompanySettingsRepository> repository)
    : _repository(std::move(repository))
{
}

QCoro::Task<Result<Unit>> UpdateCompanySettingsUseCase::call(CompanySettingsEntity params)
{
    // params is this call's own copy, so it can be moved on.
    return _repository->updateCompanySettings(std::move(params));
}
