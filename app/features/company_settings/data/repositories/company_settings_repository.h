/*
 * Declares the repository that implements ICompanySettingsRepository on top of a shared local data
 * source.
 */
#pragma once

#include "features/company_settings/domain/repositories/i_company_settings_repository.h"

#include <memory>

/* A declaration is enough here because shared_ptr accepts an incomplete type; the implementation
   includes the full interface. */
class ICompanySettingsLocalDataSource;

class CompanySettingsRepository : public ICompanySettingsRepository {
public:
    explicit CompanySettingsRepository(std::shared_ptr<ICompanySettingsLocalDataSource> localDataSource);

    QCoro::Task<Result<std::optional<CompanySettingsEntity>>> getCompanySettings() override;
    QCoro::Task<Result<Unit>> updateCompanySettings(CompanySettingsEntity settings) override;

private:
    std::shared_ptr<ICompanySettingsLocalDataSource> _localDataSource;
};
