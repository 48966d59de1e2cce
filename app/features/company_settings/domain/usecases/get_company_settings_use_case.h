#pragma once

#include "core/usecases/usecase.h"
#include "features/company_settings/domain/repositories/i_company_settings_repository.h"

#include <memory>

class GetCompanySettingsUseCase : public IUseCaseNoParamsForFutureResult<std::optional<CompanySettingsEntity>> {
public:
    explicit GetCompanySettingsUseCase(std::shared_ptr<ICompanySettingsRepository> repository);
    QCoro::Task<Result<std::optional<CompanySettingsEntity>>> call() override;

private:
    std::shared_ptr<ICompanySettingsRepository> _repository;
};
