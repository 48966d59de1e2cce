/*
 * Implements text output for Farmer and its companion, and hashing for Farmer, through TableMapper
 * with FarmersTable as the shared layout.
 */
#include "core/database/schema/tables/farmers_table.h"

#include "core/database/sqlite/table_mapper.h"

QString Farmer::toString() const
{
    return TableMapper<FarmersTable>::describe(*this);
}

size_t qHash(const Farmer &farmer, size_t seed)
{
    return TableMapper<FarmersTable>::hash(farmer, seed);
}

QString FarmersCompanion::toString() const
{
    return TableMapper<FarmersTable>::describe(*this);
}
