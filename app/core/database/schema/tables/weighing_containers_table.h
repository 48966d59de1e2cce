/*
 * Describes the container table three times over and ties the three together: a record with plain
 * values, a companion with the same fields wrapped in Value, and a table type holding the SQL and
 * the column tuple. The tuple pairs each SQL column with one member of the record and one of the
 * companion. A new column therefore has to be added to both structs, to createStatement and to the
 * tuple.
 */
#pragma once

#include "core/database/sqlite/column.h"
#include "core/database/sqlite/value.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <tuple>

// A container a load may come in, with its empty weight in kilograms.
struct WeighingContainer {
    qint64 id = 0;
    std::optional<QString> remoteId{};
    QString name{};
    std::optional<QString> description{};
    double tareWeight = 0.0;
    // A record built in code starts inactive, whereas an insert that leaves is_active out gets the
    // SQL default 1.
    bool isActive = false;
    QString syncStatus{};
    QDateTime createdAt{};
    std::optional<QDateTime> updatedAt{};

    bool operator==(const WeighingContainer &) const = default;
    QString toString() const;
};
// Rows that compare equal must hash equal under one seed, or QHash and QSet lookups miss them.
size_t qHash(const WeighingContainer &row, size_t seed = 0);

struct WeighingContainersCompanion {
    Value<qint64> id{};
    Value<std::optional<QString>> remoteId{};
    Value<QString> name{};
    Value<std::optional<QString>> description{};
    Value<double> tareWeight{};
    Value<bool> isActive{};
    Value<QString> syncStatus{};
    Value<QDateTime> createdAt{};
    Value<std::optional<QDateTime>> updatedAt{};

    bool operator==(const WeighingContainersCompanion &) const = default;
    QString toString() const;
};

struct WeighingContainersTable {
    using Record = WeighingContainer;
    using Companion = WeighingContainersCompanion;
    static constexpr const char *name = "weighing_containers";
    static constexpr const char *recordName = "WeighingContainer";
    static constexpr const char *companionName = "WeighingContainersCompanion";
    // IF NOT EXISTS leaves a table already in the file as it is, so an edit here reaches new
    // tables only; existing ones need a migration step. The created_at default casts strftime's
    // text to an integer of Unix seconds.
    static constexpr const char *createStatement =
        "CREATE TABLE IF NOT EXISTS \"weighing_containers\" ("
        "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
        "\"remote_id\" TEXT NULL, "
        "\"name\" TEXT NOT NULL, "
        "\"description\" TEXT NULL, "
        "\"tare_weight\" REAL NOT NULL DEFAULT 0.0, "
        "\"is_active\" INTEGER NOT NULL DEFAULT 1 CHECK (\"is_active\" IN (0, 1)), "
        "\"sync_status\" TEXT NOT NULL DEFAULT 'pending', "
        "\"created_at\" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), "
        "\"updated_at\" INTEGER NULL)";
    static constexpr auto columns = std::tuple{
        column("id", "id", &WeighingContainer::id, &WeighingContainersCompanion::id),
        column("remote_id", "remoteId", &WeighingContainer::remoteId, &WeighingContainersCompanion::remoteId),
        column("name", "name", &WeighingContainer::name, &WeighingContainersCompanion::name, true),
        column("description", "description", &WeighingContainer::description, &WeighingContainersCompanion::description),
        column("tare_weight", "tareWeight", &WeighingContainer::tareWeight, &WeighingContainersCompanion::tareWeight),
        column("is_active", "isActive", &WeighingContainer::isActive, &WeighingContainersCompanion::isActive),
        column("sync_status", "syncStatus", &WeighingContainer::syncStatus, &WeighingContainersCompanion::syncStatus),
        column("created_at", "createdAt", &WeighingContainer::createdAt, &WeighingContainersCompanion::createdAt),
        column("updated_at", "updatedAt", &WeighingContainer::updatedAt, &WeighingContainersCompanion::updatedAt),
    };
};
