#pragma once

#include "features/company_settings/domain/entities/company_settings_entity.h"

#include <QCoro/QCoroTask>

#include <optional>

// The company settings row in the local database. Raises LocalStorageException only.
class ICompanySettingsLocalDataSource {
public:
    virtual ~ICompanySettingsLocalDataSource() = default;
    virtual QCoro::Task<std::optional<CompanySettingsEntity>> getCompanySettings() = 0;
    virtual QCoro::Task<> updateCompanySettings(CompanySettingsEntity settings) = 0;
};
