#pragma once

#include "features/serial_port_settings/domain/entities/capture_settings_entity.h"

#include <QCoro/QCoroTask>

// The station's capture rule in the local database. Raises LocalStorageException only.
class ICaptureSettingsLocalDataSource {
public:
    virtual ~ICaptureSettingsLocalDataSource() = default;
    // The stored settings, or the defaults when none were ever saved.
    virtual QCoro::Task<CaptureSettingsEntity> getCaptureSettings() = 0;
    virtual QCoro::Task<> updateCaptureSettings(CaptureSettingsEntity settings) = 0;
};
