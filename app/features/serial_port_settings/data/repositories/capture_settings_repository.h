/*
 * Declares the repository that answers capture settings requests with Result values, built on a
 * local data source known here by its interface alone, so another implementation can be passed in.
 */
#pragma once

#include "features/serial_port_settings/domain/repositories/i_capture_settings_repository.h"

#include <memory>

class ICaptureSettingsLocalDataSource;

class CaptureSettingsRepository : public ICaptureSettingsRepository {
public:
    explicit CaptureSettingsRepository(std::shared_ptr<ICaptureSettingsLocalDataSource> localDataSource);

    QCoro::Task<Result<CaptureSettingsEntity>> getCaptureSettings() override;
    QCoro::Task<Result<Unit>> updateCaptureSettings(CaptureSettingsEntity settings) override;

private:
    std::shared_ptr<ICaptureSettingsLocalDataSource> _localDataSource;
};
