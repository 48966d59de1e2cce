/*
 * Reads and updates the company settings through the database, converting between its row types
 * and the entity. Both operations run inside guardStoreCall() and are returned as tasks for the
 * caller to await.
 */
#include "features/company_settings/data/datasources/company_settings_local_data_source.h"

#include "core/database/app_database.h"
#include "core/errors/store_error_wrapping.h"

namespace {
// The values are matched by position, so their order must follow the entity's fields; swapping two
// of the same type would still compile.
CompanySettingsEntity toEntity(const CompanySetting &row)
{
    return CompanySettingsEntity{row.id,   row.name,    row.phone, row.poBox,    row.address,
                                 row.city, row.country, row.email, row.logoPath, row.updatedAt};
}
} // namespace

CompanySettingsLocalDataSource::CompanySettingsLocalDataSource(std::shared_ptr<AppDatabase> database)
    : _database(std::move(database))
{
}

QCoro::Task<std::optional<CompanySettingsEntity>> CompanySettingsLocalDataSource::getCompanySettings()
{
    return guardStoreCall([this]() -> QCoro::Task<std::optional<CompanySettingsEntity>> {
        const std::optional<CompanySetting> row = co_await _database->getCompanySettings();
        // A missing row is a normal result, returned as an empty optional.
        co_return row ? std::optional<CompanySettingsEntity>(toEntity(*row)) : std::nullopt;
    });
}

QCoro::Task<> CompanySettingsLocalDataSource::updateCompanySettings(CompanySettingsEntity settings)
{
    // The record is moved into the closure because this function returns the task without awaiting
    // it, and its own parameter is gone by then.
    return guardStoreCall([this, settings = std::move(settings)]() -> QCoro::Task<> {
        // The single row is chosen by the database; the record's id plays no part.
        CompanySettingsCompanion change;
        change.name = settings.name;
        change.phone = settings.phone;
        change.poBox = settings.poBox;
        change.address = settings.address;
        change.city = settings.city;
        change.country = settings.country;
        change.email = settings.email;
        change.logoPath = settings.logoPath;
        // The time of writing is stored, whatever updatedAt the given record carries.
        change.updatedAt = std::optional<QDateTime>(QDateTime::currentDateTime());
        co_await _database->updateCompanySettings(change);
    });
}
