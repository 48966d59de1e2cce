#pragma once

#include "core/database/app_database.h"
#include "support/blocking_wait.h"

#include <QString>

// A producer or a product known only by its name, for tests that need names beside weighings.
namespace NamedRows {

inline qint64 farmer(AppDatabase &database, const QString &name)
{
    FarmersCompanion farmer;
    farmer.name = name;
    return blockingWait(database.insertFarmer(farmer));
}

inline qint64 product(AppDatabase &database, const QString &name)
{
    ProductsCompanion product;
    product.name = name;
    return blockingWait(database.insertProduct(product));
}

} // namespace NamedRows
