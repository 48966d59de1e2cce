/*
 * Hands the text form and the hash of container rows to TableMapper instantiated on
 * WeighingContainersTable, so no field list is repeated here.
 */
#include "core/database/schema/tables/weighing_containers_table.h"

#include "core/database/sqlite/table_mapper.h"

QString WeighingContainer::toString() const
{
    return TableMapper<WeighingContainersTable>::describe(*this);
}

size_t qHash(const WeighingContainer &row, size_t seed)
{
    return TableMapper<WeighingContainersTable>::hash(row, seed);
}

QString WeighingContainersCompanion::toString() const
{
    return TableMapper<WeighingContainersTable>::describe(*this);
}
