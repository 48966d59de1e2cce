/*
 * Reads and writes the capture settings through AppDatabase, translating between database rows and
 * CaptureSettingsEntity. A read turns the stored row into an entity, or yields a default-built one
 * when there is no row. A write turns the entity into a change set aimed at the fixed row id. Both
 * database calls run inside guardStoreCall.
 */
#include "features/serial_port_settings/data/datasources/capture_settings_local_data_source.h"

#include "core/database/app_database.h"
#include "core/errors/store_error_wrapping.h"

namespace {

// The table holds this one row.
constexpr qint64 settingsRowId = 1;

// The braces fill the entity by position, so the values must keep the order rule, window,
// tolerance. A stored code unknown to ruleOf becomes CaptureRule::any.
CaptureSettingsEntity toEntity(const CaptureSetting &row)
{
    return CaptureSettingsEntity{CaptureSettingsEntity::ruleOf(row.captureRule), static_cast<int>(row.stableWindowMs),
                                 row.stableToleranceKg};
}

CaptureSettingsCompanion toChangeSet(const CaptureSettingsEntity &settings)
{
    CaptureSettingsCompanion change;
    change.id = settingsRowId;
    change.captureRule = CaptureSettingsEntity::codeOf(settings.rule);
    change.stableWindowMs = settings.stableWindowMs;
    change.stableToleranceKg = settings.stableToleranceKg;
    return change;
}

} // namespace

CaptureSettingsLocalDataSource::CaptureSettingsLocalDataSource(std::shared_ptr<AppDatabase> database) : _database(std::move(database)) {}

QCoro::Task<CaptureSettingsEntity> CaptureSettingsLocalDataSource::getCaptureSettings()
{
    return guardStoreCall([this]() -> QCoro::Task<CaptureSettingsEntity> {
        const std::optional<CaptureSetting> row = co_await _database->getCaptureSettings();
        co_return row ? toEntity(*row) : CaptureSettingsEntity{};
    });
}

QCoro::Task<> CaptureSettingsLocalDataSource::updateCaptureSettings(CaptureSettingsEntity settings)
{
    // The settings are captured by value because the parameter is gone once this function has
    // returned its task.
    return guardStoreCall([this, settings]() -> QCoro::Task<> {
        const CaptureSettingsCompanion change = toChangeSet(settings);
        co_await _database->updateCaptureSettings(change);
    });
}
