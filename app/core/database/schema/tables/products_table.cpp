/*
 * Delegates printing of Product and ProductsCompanion, and hashing of Product, to TableMapper with
 * ProductsTable as its parameter.
 */
#include "core/database/schema/tables/products_table.h"

#include "core/database/sqlite/table_mapper.h"

QString Product::toString() const
{
    return TableMapper<ProductsTable>::describe(*this);
}

size_t qHash(const Product &row, size_t seed)
{
    return TableMapper<ProductsTable>::hash(row, seed);
}

QString ProductsCompanion::toString() const
{
    return TableMapper<ProductsTable>::describe(*this);
}
