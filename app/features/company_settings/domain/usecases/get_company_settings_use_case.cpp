/*
 * Hands a request for the company settings to the repository and returns its task unchanged,
 * adding no rule of its own.
 */
#include "features/company_settings/domain/usecases/get_company_settings_use_case.h"

GetCompanySettingsUseCase::GetCompanySettingsUseCase(std::shared_ptr<ICompanySettingsRepository> repository)
    : _repository(std::move(repository))
{
}

QCoro::Task<Result<std::optional<CompanySettingsEntity>>> GetCompanySettingsUseCase::call()
{
    return _repository->getCompanySettings();
}
