/*
 * Passes company settings reads and writes to the local data source and has BaseRepoMixin::handler
 * turn the outcome into a Result.
 */
#include "features/company_settings/data/repositories/company_settings_repository.h"

#include "core/utils/base_repo_mixin.h"
#include "features/company_settings/data/datasources/i_company_settings_local_data_source.h"

CompanySettingsRepository::CompanySettingsRepository(std::shared_ptr<ICompanySettingsLocalDataSource> localDataSource)
    : _localDataSource(std::move(localDataSource))
{
}

QCoro::Task<Result<std::optional<CompanySettingsEntity>>> CompanySettingsRepository::getCompanySettings()
{
    // The lambda holds its own shared_ptr rather than this, so running it does not depend on the
    // repository still existing.
    return BaseRepoMixin::handler([store = _localDataSource] { return store->getCompanySettings(); });
}

QCoro::Task<Result<Unit>> CompanySettingsRepository::updateCompanySettings(CompanySettingsEntity settings)
{
    return BaseRepoMixin::handler([store = _localDataSource, settings] { return store->updateCompanySettings(settings); });
}
