/*
 * Declares the save operation for company settings as a use case that takes one record and yields
 * a Result without data.
 */
#pragma once

#include "core/usecases/usecase.h"
#include "features/company_settings/domain/repositories/i_company_settings_repository.h"

#include <memory>

class UpdateCompanySettingsUseCase : public IUseCaseWithParamsForFutureResult<Unit, CompanySettingsEntity> {
public:
    /* The repository must not be null: call() dereferences it without a check. */
    explicit UpdateCompanySettingsUseCase(std::shared_ptr<ICompanySettingsRepository> repository);
    QCoro::Task<Result<Unit>> call(CompanySettingsEntity params) override;

private:
    std::shared_ptr<ICompanySettingsRepository> _repository;
};
