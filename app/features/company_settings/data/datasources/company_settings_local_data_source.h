/*
 * Implements the company settings data source on top of the application database, sharing
 * ownership of it so that it lives at least as long as this object.
 */
#pragma once

#include "features/company_settings/data/datasources/i_company_settings_local_data_source.h"

#include <memory>

class AppDatabase;

class CompanySettingsLocalDataSource : public ICompanySettingsLocalDataSource {
public:
    explicit CompanySettingsLocalDataSource(std::shared_ptr<AppDatabase> database);

    QCoro::Task<std::optional<CompanySettingsEntity>> getCompanySettings() override;
    QCoro::Task<> updateCompanySettings(CompanySettingsEntity settings) override;

private:
    std::shared_ptr<AppDatabase> _database;
};
