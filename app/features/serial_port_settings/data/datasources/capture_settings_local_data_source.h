/*
 * Declares the data source that keeps the capture settings in AppDatabase, which it shares with
 * its other owners through a shared pointer.
 */
#pragma once

#include "features/serial_port_settings/data/datasources/i_capture_settings_local_data_source.h"

#include <memory>

/* A forward declaration is enough for the shared pointer member. */
class AppDatabase;

class CaptureSettingsLocalDataSource : public ICaptureSettingsLocalDataSource {
public:
    explicit CaptureSettingsLocalDataSource(std::shared_ptr<AppDatabase> database);

    QCoro::Task<CaptureSettingsEntity> getCaptureSettings() override;
    QCoro::Task<> updateCaptureSettings(CaptureSettingsEntity settings) override;

private:
    std::shared_ptr<AppDatabase> _database;
};
