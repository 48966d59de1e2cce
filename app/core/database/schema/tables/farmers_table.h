/*
 * Ties the farmers table to two C++ structs: Farmer for a complete row and FarmersCompanion, where
 * each field sits in a Value. FarmersTable carries the SQL and the column list, and the .cpp hands
 * it to TableMapper to print both structs and hash the record. Nullable columns are std::optional
 * in both structs, NOT NULL ones are not.
 */
#pragma once

#include "core/database/sqlite/column.h"
#include "core/database/sqlite/value.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <tuple>

// A producer.
struct Farmer {
    qint64 id = 0;
    std::optional<QString> remoteId{};
    QString name{};
    std::optional<QString> phone{};
    std::optional<QString> address{};
    QString syncStatus{};
    QDateTime createdAt{};
    std::optional<QDateTime> updatedAt{};

    bool operator==(const Farmer &) const = default;
    QString toString() const;
};
// Must agree with operator==: two equal farmers need the same hash for a given seed, or QHash and
// QSet lose track of them.
size_t qHash(const Farmer &farmer, size_t seed = 0);

struct FarmersCompanion {
    Value<qint64> id{};
    Value<std::optional<QString>> remoteId{};
    Value<QString> name{};
    Value<std::optional<QString>> phone{};
    Value<std::optional<QString>> address{};
    Value<QString> syncStatus{};
    Value<QDateTime> createdAt{};
    Value<std::optional<QDateTime>> updatedAt{};

    bool operator==(const FarmersCompanion &) const = default;
    QString toString() const;
};

struct FarmersTable {
    using Record = Farmer;
    using Companion = FarmersCompanion;
    static constexpr const char *name = "farmers";
    static constexpr const char *recordName = "Farmer";
    static constexpr const char *companionName = "FarmersCompanion";
    // created_at defaults to whole seconds since 1970 in UTC: strftime turns the current time into
    // text and CAST makes it a number, so 1970-01-02 00:00:00 gives 86400. updated_at has no
    // default and stays null until a write sets it.
    static constexpr const char *createStatement =
        "CREATE TABLE IF NOT EXISTS \"farmers\" ("
        "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
        "\"remote_id\" TEXT NULL, "
        "\"name\" TEXT NOT NULL, "
        "\"phone\" TEXT NULL, "
        "\"address\" TEXT NULL, "
        "\"sync_status\" TEXT NOT NULL DEFAULT 'pending', "
        "\"created_at\" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), "
        "\"updated_at\" INTEGER NULL)";
    // The extra true marks name, the one column besides the generated id that is NOT NULL without
    // a default, so an insert must supply it.
    static constexpr auto columns = std::tuple{
        column("id", "id", &Farmer::id, &FarmersCompanion::id),
        column("remote_id", "remoteId", &Farmer::remoteId, &FarmersCompanion::remoteId),
        column("name", "name", &Farmer::name, &FarmersCompanion::name, true),
        column("phone", "phone", &Farmer::phone, &FarmersCompanion::phone),
        column("address", "address", &Farmer::address, &FarmersCompanion::address),
        column("sync_status", "syncStatus", &Farmer::syncStatus, &FarmersCompanion::syncStatus),
        column("created_at", "createdAt", &Farmer::createdAt, &FarmersCompanion::createdAt),
        column("updated_at", "updatedAt", &Farmer::updatedAt, &FarmersCompanion::updatedAt),
    };
};
