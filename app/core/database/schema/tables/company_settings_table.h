/*
 * Defines the company_settings row as a plain record, a companion whose fields are wrapped in
 * Value, and a table type joining the two to their SQL columns. The field lists follow the same
 * order throughout, from id to updated_at. The Record and Companion aliases let generic code reach
 * both structs from CompanySettingsTable alone.
 */
#pragma once

#include "core/database/sqlite/column.h"
#include "core/database/sqlite/value.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <tuple>

// The station's own company details; one row at most.
struct CompanySetting {
    qint64 id = 0;
    QString name{};
    QString phone{};
    QString poBox{};
    QString address{};
    QString city{};
    QString country{};
    QString email{};
    // Null is possible here and stays distinct from a present string; the text fields above map to
    // NOT NULL columns.
    std::optional<QString> logoPath{};
    std::optional<QDateTime> updatedAt{};

    bool operator==(const CompanySetting &) const = default;
    QString toString() const;
};
size_t qHash(const CompanySetting &row, size_t seed = 0);

struct CompanySettingsCompanion {
    Value<qint64> id{};
    Value<QString> name{};
    Value<QString> phone{};
    Value<QString> poBox{};
    Value<QString> address{};
    Value<QString> city{};
    Value<QString> country{};
    Value<QString> email{};
    Value<std::optional<QString>> logoPath{};
    Value<std::optional<QDateTime>> updatedAt{};

    bool operator==(const CompanySettingsCompanion &) const = default;
    QString toString() const;
};

struct CompanySettingsTable {
    using Record = CompanySetting;
    using Companion = CompanySettingsCompanion;
    static constexpr const char *name = "company_settings";
    static constexpr const char *recordName = "CompanySetting";
    static constexpr const char *companionName = "CompanySettingsCompanion";
    // The id is an ordinary AUTOINCREMENT key and no constraint limits the row count, so keeping a
    // single row is up to the code that writes the table. IF NOT EXISTS leaves an existing table
    // as it is, so a column added here reaches older files only through an upgrade step.
    static constexpr const char *createStatement =
        "CREATE TABLE IF NOT EXISTS \"company_settings\" ("
        "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
        "\"name\" TEXT NOT NULL DEFAULT '', "
        "\"phone\" TEXT NOT NULL DEFAULT '', "
        "\"po_box\" TEXT NOT NULL DEFAULT '', "
        "\"address\" TEXT NOT NULL DEFAULT '', "
        "\"city\" TEXT NOT NULL DEFAULT '', "
        "\"country\" TEXT NOT NULL DEFAULT '', "
        "\"email\" TEXT NOT NULL DEFAULT '', "
        "\"logo_path\" TEXT NULL, "
        "\"updated_at\" INTEGER NULL)";
    // Seven of these columns share the type QString, so pairing a name with the wrong member still
    // compiles; check each SQL name against both pointers.
    static constexpr auto columns = std::tuple{
        column("id", "id", &CompanySetting::id, &CompanySettingsCompanion::id),
        column("name", "name", &CompanySetting::name, &CompanySettingsCompanion::name),
        column("phone", "phone", &CompanySetting::phone, &CompanySettingsCompanion::phone),
        column("po_box", "poBox", &CompanySetting::poBox, &CompanySettingsCompanion::poBox),
        column("address", "address", &CompanySetting::address, &CompanySettingsCompanion::address),
        column("city", "city", &CompanySetting::city, &CompanySettingsCompanion::city),
        column("country", "country", &CompanySetting::country, &CompanySettingsCompanion::country),
        column("email", "email", &CompanySetting::email, &CompanySettingsCompanion::email),
        column("logo_path", "logoPath", &CompanySetting::logoPath, &CompanySettingsCompanion::logoPath),
        column("updated_at", "updatedAt", &CompanySetting::updatedAt, &CompanySettingsCompanion::updatedAt),
    };
};
