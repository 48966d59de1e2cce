/*
 * Gives the capture settings record and its companion their text form, and the record its hash, by
 * handing each object to TableMapper with CaptureSettingsTable.
 */
#include "core/database/schema/tables/capture_settings_table.h"

#include "core/database/sqlite/table_mapper.h"

QString CaptureSetting::toString() const
{
    return TableMapper<CaptureSettingsTable>::describe(*this);
}

size_t qHash(const CaptureSetting &row, size_t seed)
{
    return TableMapper<CaptureSettingsTable>::hash(row, seed);
}

QString CaptureSettingsCompanion::toString() const
{
    return TableMapper<CaptureSettingsTable>::describe(*this);
}
