/*
 * Passes the text and hash of weighing rows to TableMapper with WeighingsTable as the description
 * of their columns.
 */
#include "core/database/schema/tables/weighings_table.h"

#include "core/database/sqlite/table_mapper.h"

QString Weighing::toString() const
{
    return TableMapper<WeighingsTable>::describe(*this);
}

size_t qHash(const Weighing &row, size_t seed)
{
    return TableMapper<WeighingsTable>::hash(row, seed);
}

QString WeighingsCompanion::toString() const
{
    return TableMapper<WeighingsTable>::describe(*this);
}
