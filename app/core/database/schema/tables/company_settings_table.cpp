/*
 * Routes toString and qHash for the company settings types to TableMapper, with
 * CompanySettingsTable as the parameter that names the row layout.
 */
#include "core/database/schema/tables/company_settings_table.h"

#include "core/database/sqlite/table_mapper.h"

QString CompanySetting::toString() const
{
    return TableMapper<CompanySettingsTable>::describe(*this);
}

size_t qHash(const CompanySetting &row, size_t seed)
{
    return TableMapper<CompanySettingsTable>::hash(row, seed);
}

QString CompanySettingsCompanion::toString() const
{
    return TableMapper<CompanySettingsTable>::describe(*this);
}
