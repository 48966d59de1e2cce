/*
 * Represents a users row as User and the same fields wrapped in Value as UsersCompanion, with
 * UsersTable linking both to the SQL. The table type is the parameter TableMapper takes in the
 * .cpp, and its Record and Companion aliases lead back to the structs. Columns that may be null,
 * such as the company link and the last login, are std::optional in both.
 */
#pragma once

#include "core/database/sqlite/column.h"
#include "core/database/sqlite/value.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <tuple>

// A local user profile; the role decides the menu.
struct User {
    qint64 id = 0;
    std::optional<QString> remoteId{};
    QString username{};
    QString passwordHash{};
    QString role{};
    bool isActive = false;
    // Null stands for a user with no company; a present value refers to companies.id.
    std::optional<qint64> companyId{};
    QString syncStatus{};
    QDateTime createdAt{};
    std::optional<QDateTime> updatedAt{};
    // Null until a login time is written, since the column has no default.
    std::optional<QDateTime> lastLogin{};

    // QDateTime compares instants, so the same moment in UTC and in local time counts as equal.
    bool operator==(const User &) const = default;
    QString toString() const;
};
size_t qHash(const User &row, size_t seed = 0);

struct UsersCompanion {
    Value<qint64> id{};
    Value<std::optional<QString>> remoteId{};
    Value<QString> username{};
    Value<QString> passwordHash{};
    Value<QString> role{};
    Value<bool> isActive{};
    Value<std::optional<qint64>> companyId{};
    Value<QString> syncStatus{};
    Value<QDateTime> createdAt{};
    Value<std::optional<QDateTime>> updatedAt{};
    Value<std::optional<QDateTime>> lastLogin{};

    bool operator==(const UsersCompanion &) const = default;
    QString toString() const;
};

struct UsersTable {
    using Record = User;
    using Companion = UsersCompanion;
    static constexpr const char *name = "users";
    static constexpr const char *recordName = "User";
    static constexpr const char *companionName = "UsersCompanion";
    // username is unique under SQLite's default byte-wise comparison, so 'Awa' and 'awa' are two
    // users. With foreign keys enforced, a non-null company_id must match a companies row.
    // AUTOINCREMENT keeps a deleted user's id from being given to a later one.
    static constexpr const char *createStatement =
        "CREATE TABLE IF NOT EXISTS \"users\" ("
        "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
        "\"remote_id\" TEXT NULL, "
        "\"username\" TEXT NOT NULL UNIQUE, "
        "\"password_hash\" TEXT NOT NULL, "
        "\"role\" TEXT NOT NULL DEFAULT 'operator', "
        "\"is_active\" INTEGER NOT NULL DEFAULT 1 CHECK (\"is_active\" IN (0, 1)), "
        "\"company_id\" INTEGER NULL REFERENCES companies (id), "
        "\"sync_status\" TEXT NOT NULL DEFAULT 'pending', "
        "\"created_at\" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), "
        "\"updated_at\" INTEGER NULL, "
        "\"last_login\" INTEGER NULL)";
    // username and password_hash carry the extra true: both are NOT NULL without a default, so an
    // insert that leaves either out fails. role falls back to 'operator' and is_active to 1.
    static constexpr auto columns = std::tuple{
        column("id", "id", &User::id, &UsersCompanion::id),
        column("remote_id", "remoteId", &User::remoteId, &UsersCompanion::remoteId),
        column("username", "username", &User::username, &UsersCompanion::username, true),
        column("password_hash", "passwordHash", &User::passwordHash, &UsersCompanion::passwordHash, true),
        column("role", "role", &User::role, &UsersCompanion::role),
        column("is_active", "isActive", &User::isActive, &UsersCompanion::isActive),
        column("company_id", "companyId", &User::companyId, &UsersCompanion::companyId),
        column("sync_status", "syncStatus", &User::syncStatus, &UsersCompanion::syncStatus),
        column("created_at", "createdAt", &User::createdAt, &UsersCompanion::createdAt),
        column("updated_at", "updatedAt", &User::updatedAt, &UsersCompanion::updatedAt),
        column("last_login", "lastLogin", &User::lastLogin, &UsersCompanion::lastLogin),
    };
};
