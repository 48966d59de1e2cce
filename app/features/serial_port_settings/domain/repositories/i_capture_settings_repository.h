/*
 * Contract for loading and saving the capture settings asynchronously, with the outcome delivered
 * as a Result; a save carries no value beyond Unit.
 */
#pragma once

#include "core/utils/result.h"
#include "features/serial_port_settings/domain/entities/capture_settings_entity.h"

#include <QCoro/QCoroTask>

class ICaptureSettingsRepository {
public:
    virtual ~ICaptureSettingsRepository() = default;
    virtual QCoro::Task<Result<CaptureSettingsEntity>> getCaptureSettings() = 0;
    virtual QCoro::Task<Result<Unit>> updateCaptureSettings(CaptureSettingsEntity settings) = 0;
};
