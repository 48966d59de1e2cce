/*
 * Describes the capture_settings table for both C++ and SQL. CaptureSetting holds a full row,
 * CaptureSettingsCompanion wraps each field in Value, and CaptureSettingsTable ties both to the
 * column names through member pointers. That table type is what the .cpp passes to TableMapper, so
 * a new column has to be added to the record, the companion, createStatement and columns together.
 */
#pragma once

#include "core/database/sqlite/column.h"
#include "core/database/sqlite/value.h"

#include <QString>

#include <tuple>

// How the station captures a weight from the scale: the rule and, for the motionless rule, the
// window and the tolerance. One row at most (id 1); no row reads as the column defaults.
struct CaptureSetting {
    qint64 id = 0;
    QString captureRule{};
    // Zero is not the SQL default of 1000, and the table's CHECK refuses it, so a
    // default-constructed record cannot be stored unchanged.
    qint64 stableWindowMs = 0;
    double stableToleranceKg = 0.0;

    bool operator==(const CaptureSetting &) const = default;
    QString toString() const;
};
size_t qHash(const CaptureSetting &row, size_t seed = 0);

struct CaptureSettingsCompanion {
    Value<qint64> id{};
    Value<QString> captureRule{};
    Value<qint64> stableWindowMs{};
    Value<double> stableToleranceKg{};

    bool operator==(const CaptureSettingsCompanion &) const = default;
    QString toString() const;
};

struct CaptureSettingsTable {
    using Record = CaptureSetting;
    using Companion = CaptureSettingsCompanion;
    static constexpr const char *name = "capture_settings";
    static constexpr const char *recordName = "CaptureSetting";
    static constexpr const char *companionName = "CaptureSettingsCompanion";
    // A row with id 2 fails the CHECK and a second one with id 1 breaks the primary key, which
    // holds the table to one row.
    static constexpr const char *createStatement =
        "CREATE TABLE IF NOT EXISTS \"capture_settings\" ("
        "\"id\" INTEGER NOT NULL PRIMARY KEY CHECK (\"id\" = 1), "
        "\"capture_rule\" TEXT NOT NULL DEFAULT 'any' CHECK (\"capture_rule\" IN ('any', 'indicator', 'motionless')), "
        "\"stable_window_ms\" INTEGER NOT NULL DEFAULT 1000 CHECK (\"stable_window_ms\" > 0), "
        "\"stable_tolerance_kg\" REAL NOT NULL DEFAULT 1.0 CHECK (\"stable_tolerance_kg\" > 0))";
    static constexpr auto columns = std::tuple{
        column("id", "id", &CaptureSetting::id, &CaptureSettingsCompanion::id),
        column("capture_rule", "captureRule", &CaptureSetting::captureRule, &CaptureSettingsCompanion::captureRule),
        column("stable_window_ms", "stableWindowMs", &CaptureSetting::stableWindowMs, &CaptureSettingsCompanion::stableWindowMs),
        column("stable_tolerance_kg", "stableToleranceKg", &CaptureSetting::stableToleranceKg,
               &CaptureSettingsCompanion::stableToleranceKg),
    };
};
