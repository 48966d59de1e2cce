/*
 * Passes capture settings calls on to the local data source and has BaseRepoMixin::handler turn
 * the outcome into a Result.
 */
#include "features/serial_port_settings/data/repositories/capture_settings_repository.h"

#include "core/utils/base_repo_mixin.h"
#include "features/serial_port_settings/data/datasources/i_capture_settings_local_data_source.h"

CaptureSettingsRepository::CaptureSettingsRepository(std::shared_ptr<ICaptureSettingsLocalDataSource> localDataSource)
    : _localDataSource(std::move(localDataSource))
{
}

QCoro::Task<Result<CaptureSettingsEntity>> CaptureSettingsRepository::getCaptureSettings()
{
    // The lambda holds its own shared pointer to the source rather than this, so it does not
    // depend on the repository staying alive.
    return BaseRepoMixin::handler([store = _localDataSource] { return store->getCaptureSettings(); });
}

QCoro::Task<Result<Unit>> CaptureSettingsRepository::updateCaptureSettings(CaptureSettingsEntity settings)
{
    return BaseRepoMixin::handler([store = _localDataSource, settings] { return store->updateCaptureSettings(settings); });
}
