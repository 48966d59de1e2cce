/*
 * Maps the products table to Product, a whole row, and ProductsCompanion, the same fields each
 * wrapped in Value. ProductsTable names both structs, holds the CREATE statement and lists one
 * column entry per field, with the SQL name, the C++ name and a pointer into each struct. Because
 * the entries point at members, both structs must be declared before it.
 */
#pragma once

#include "core/database/sqlite/column.h"
#include "core/database/sqlite/value.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <tuple>

// A product bought at the station, with its unit price in FCFA.
struct Product {
    qint64 id = 0;
    std::optional<QString> remoteId{};
    QString name{};
    // Neither code nor name is unique in the table, so a lookup by either may match several rows.
    std::optional<QString> code{};
    // Null means the row has no price, which is not the same as a price of 0.0.
    std::optional<double> unitPrice{};
    QString unit{};
    // False is only the C++ starting value; a row inserted without is_active gets 1 from the
    // table, so Product{} and a freshly inserted row differ.
    bool isActive = false;
    QString syncStatus{};
    QDateTime createdAt{};
    std::optional<QDateTime> updatedAt{};

    bool operator==(const Product &) const = default;
    QString toString() const;
};
size_t qHash(const Product &row, size_t seed = 0);

struct ProductsCompanion {
    Value<qint64> id{};
    Value<std::optional<QString>> remoteId{};
    Value<QString> name{};
    Value<std::optional<QString>> code{};
    Value<std::optional<double>> unitPrice{};
    Value<QString> unit{};
    Value<bool> isActive{};
    Value<QString> syncStatus{};
    Value<QDateTime> createdAt{};
    Value<std::optional<QDateTime>> updatedAt{};

    bool operator==(const ProductsCompanion &) const = default;
    QString toString() const;
};

struct ProductsTable {
    using Record = Product;
    using Companion = ProductsCompanion;
    static constexpr const char *name = "products";
    static constexpr const char *recordName = "Product";
    static constexpr const char *companionName = "ProductsCompanion";
    static constexpr const char *createStatement =
        "CREATE TABLE IF NOT EXISTS \"products\" ("
        "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
        "\"remote_id\" TEXT NULL, "
        "\"name\" TEXT NOT NULL, "
        "\"code\" TEXT NULL, "
        "\"unit_price\" REAL NULL, "
        "\"unit\" TEXT NOT NULL DEFAULT 'kg', "
        "\"is_active\" INTEGER NOT NULL DEFAULT 1 CHECK (\"is_active\" IN (0, 1)), "
        "\"sync_status\" TEXT NOT NULL DEFAULT 'pending', "
        "\"created_at\" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), "
        "\"updated_at\" INTEGER NULL)";
    // Only name carries the extra true: it is NOT NULL with no default, while unit, is_active,
    // sync_status and created_at can be left to SQLite.
    static constexpr auto columns = std::tuple{
        column("id", "id", &Product::id, &ProductsCompanion::id),
        column("remote_id", "remoteId", &Product::remoteId, &ProductsCompanion::remoteId),
        column("name", "name", &Product::name, &ProductsCompanion::name, true),
        column("code", "code", &Product::code, &ProductsCompanion::code),
        column("unit_price", "unitPrice", &Product::unitPrice, &ProductsCompanion::unitPrice),
        column("unit", "unit", &Product::unit, &ProductsCompanion::unit),
        column("is_active", "isActive", &Product::isActive, &ProductsCompanion::isActive),
        column("sync_status", "syncStatus", &Product::syncStatus, &ProductsCompanion::syncStatus),
        column("created_at", "createdAt", &Product::createdAt, &ProductsCompanion::createdAt),
        column("updated_at", "updatedAt", &Product::updatedAt, &ProductsCompanion::updatedAt),
    };
};
