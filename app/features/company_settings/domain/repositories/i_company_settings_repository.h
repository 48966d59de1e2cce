/*
 * Sets the contract for reading and saving the company settings, with outcomes returned as Result
 * values.
 */
#pragma once

#include "core/utils/result.h"
#include "features/company_settings/domain/entities/company_settings_entity.h"

#include <QCoro/QCoroTask>

#include <optional>

class ICompanySettingsRepository {
public:
    virtual ~ICompanySettingsRepository() = default;
    /* A success may hold an empty optional, so callers must handle the absence of a record. */
    virtual QCoro::Task<Result<std::optional<CompanySettingsEntity>>> getCompanySettings() = 0;
    virtual QCoro::Task<Result<Unit>> updateCompanySettings(CompanySettingsEntity settings) = 0;
};
