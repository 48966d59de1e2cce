/*
 * Holds the schema of the weighings as a record, a companion and a table type whose column tuple
 * links the first two to the SQL names. The record stores optional values in compact or shared
 * types, while the companion uses std::optional inside Value, so one tuple entry may join two
 * different C++ types. The triggers of WeighingTotalsTable read several of these columns by name,
 * so a change to their names, units or status texts must be made there too.
 */
#pragma once

#include "core/database/sqlite/column.h"
#include "core/database/sqlite/value.h"
#include "core/utils/compact_optional.h"
#include "core/utils/shared_text.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <tuple>

// One weighing of a load: first and second weights, net and refracted weights, its status. Its
// optional texts, numbers and dates are compact, and the texts that repeat from load to load (a
// village, a container, a transporter) are shared: long lists hold a million of these.
struct Weighing {
    qint64 id = 0;
    CompactOptional<QString> remoteId{};
    QString weighingCode{};
    CompactOptional<QDateTime> weighingDate1{};
    CompactOptional<double> weight1{};
    // Decides the hour under which a completed weighing is totalled: 7300 seconds gives 7300 - 100
    // = 7200. A completed weighing without this date still counts in the status, producer and
    // product totals, but in no hour.
    CompactOptional<QDateTime> weighingDate2{};
    CompactOptional<double> weight2{};
    // In kilograms: the totals multiply it by 1000 and round, so 1250.5 adds 1250500 grams, and
    // NULL adds 0.
    CompactOptional<double> netWeight{};
    // A percentage, which the totals count only when above 0: 1.5 adds 1500000 millionths and one
    // refraction, while 0 or NULL adds neither.
    CompactOptional<double> refraction{};
    // Takes the place of netWeight in the amounts payable when present; netWeight is the fallback.
    // At 1200 kg and a price of 150, the totals get 180000 for a price per kilogram and 180 for a
    // price per tonne. Without a price the amount is NULL and adds 0.
    CompactOptional<double> refractedWeight{};
    SharedText movement{};
    SharedText origin{};
    SharedText representative{};
    SharedText transporter{};
    SharedText container{};
    CompactOptional<QString> licensePlate{};
    CompactOptional<QString> documentReference{};
    std::optional<qint64> farmerId{};
    std::optional<qint64> userId{};
    std::optional<qint64> productId{};
    CompactOptional<double> productPrice{};
    // Compared as exact text in the SQL: "completed" and "cancelled" have their own groups, and
    // any other text falls under pending.
    QString status{};
    SharedText cancellationReason{};
    QString syncStatus{};
    QDateTime createdAt{};
    CompactOptional<QDateTime> updatedAt{};

    // Compares the bookkeeping fields as well, so two rows that differ only in syncStatus or
    // updatedAt are unequal.
    bool operator==(const Weighing &) const = default;
    QString toString() const;
};
size_t qHash(const Weighing &row, size_t seed = 0);

// Nullable columns hold a std::optional inside Value and NOT NULL columns the bare type, so a
// change of nullability in createStatement has to be followed here.
struct WeighingsCompanion {
    Value<qint64> id{};
    Value<std::optional<QString>> remoteId{};
    Value<QString> weighingCode{};
    Value<std::optional<QDateTime>> weighingDate1{};
    Value<std::optional<double>> weight1{};
    Value<std::optional<QDateTime>> weighingDate2{};
    Value<std::optional<double>> weight2{};
    Value<std::optional<double>> netWeight{};
    Value<std::optional<double>> refraction{};
    Value<std::optional<double>> refractedWeight{};
    Value<std::optional<QString>> movement{};
    Value<std::optional<QString>> origin{};
    Value<std::optional<QString>> representative{};
    Value<std::optional<QString>> transporter{};
    Value<std::optional<QString>> container{};
    Value<std::optional<QString>> licensePlate{};
    Value<std::optional<QString>> documentReference{};
    Value<std::optional<qint64>> farmerId{};
    Value<std::optional<qint64>> userId{};
    Value<std::optional<qint64>> productId{};
    Value<std::optional<double>> productPrice{};
    Value<QString> status{};
    Value<std::optional<QString>> cancellationReason{};
    Value<QString> syncStatus{};
    Value<QDateTime> createdAt{};
    Value<std::optional<QDateTime>> updatedAt{};

    bool operator==(const WeighingsCompanion &) const = default;
    QString toString() const;
};

struct WeighingsTable {
    using Record = Weighing;
    using Companion = WeighingsCompanion;
    // The totals' triggers and fill statement spell this name out in their SQL instead of reading
    // it from here, so a rename has to cover both.
    static constexpr const char *name = "weighings";
    static constexpr const char *recordName = "Weighing";
    static constexpr const char *companionName = "WeighingsCompanion";
    // A pending weighing's condition, word for word as the partial index "weighings_pending" has
    // it, so that SQLite reads that index: any status text but "cancelled" and "completed".
    static constexpr const char *pendingCondition = "\"status\" NOT IN ('cancelled', 'completed')";
    // AUTOINCREMENT keeps the id of a deleted weighing from being given again. The UNIQUE code
    // means that an INSERT OR REPLACE with a known code removes the older row, a case the totals'
    // triggers stage for. The default status 'in_progress' meets pendingCondition, so a row
    // inserted without a status is pending. SQLite enforces the REFERENCES clauses only on
    // connections with foreign keys turned on.
    static constexpr const char *createStatement =
        "CREATE TABLE IF NOT EXISTS \"weighings\" ("
        "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
        "\"remote_id\" TEXT NULL, "
        "\"weighing_code\" TEXT NOT NULL UNIQUE, "
        "\"weighing_date1\" INTEGER NULL, "
        "\"weight1\" REAL NULL, "
        "\"weighing_date2\" INTEGER NULL, "
        "\"weight2\" REAL NULL, "
        "\"net_weight\" REAL NULL, "
        "\"refraction\" REAL NULL, "
        "\"refracted_weight\" REAL NULL, "
        "\"movement\" TEXT NULL, "
        "\"origin\" TEXT NULL, "
        "\"representative\" TEXT NULL, "
        "\"transporter\" TEXT NULL, "
        "\"container\" TEXT NULL, "
        "\"license_plate\" TEXT NULL, "
        "\"document_reference\" TEXT NULL, "
        "\"farmer_id\" INTEGER NULL REFERENCES farmers (id), "
        "\"user_id\" INTEGER NULL REFERENCES users (id), "
        "\"product_id\" INTEGER NULL REFERENCES products (id), "
        "\"product_price\" REAL NULL, "
        "\"status\" TEXT NOT NULL DEFAULT 'in_progress', "
        "\"cancellation_reason\" TEXT NULL, "
        "\"sync_status\" TEXT NOT NULL DEFAULT 'pending', "
        "\"created_at\" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), "
        "\"updated_at\" INTEGER NULL)";
    // Entries follow the column order of createStatement. The first text must match the SQL
    // column, and the two member pointers must name the same field, since a swap between members
    // of one type, such as weight1 and weight2, would still compile.
    static constexpr auto columns = std::tuple{
        column("id", "id", &Weighing::id, &WeighingsCompanion::id),
        column("remote_id", "remoteId", &Weighing::remoteId, &WeighingsCompanion::remoteId),
        column("weighing_code", "weighingCode", &Weighing::weighingCode, &WeighingsCompanion::weighingCode, true),
        column("weighing_date1", "weighingDate1", &Weighing::weighingDate1, &WeighingsCompanion::weighingDate1),
        column("weight1", "weight1", &Weighing::weight1, &WeighingsCompanion::weight1),
        column("weighing_date2", "weighingDate2", &Weighing::weighingDate2, &WeighingsCompanion::weighingDate2),
        column("weight2", "weight2", &Weighing::weight2, &WeighingsCompanion::weight2),
        column("net_weight", "netWeight", &Weighing::netWeight, &WeighingsCompanion::netWeight),
        column("refraction", "refraction", &Weighing::refraction, &WeighingsCompanion::refraction),
        column("refracted_weight", "refractedWeight", &Weighing::refractedWeight, &WeighingsCompanion::refractedWeight),
        column("movement", "movement", &Weighing::movement, &WeighingsCompanion::movement),
        column("origin", "origin", &Weighing::origin, &WeighingsCompanion::origin),
        column("representative", "representative", &Weighing::representative, &WeighingsCompanion::representative),
        column("transporter", "transporter", &Weighing::transporter, &WeighingsCompanion::transporter),
        column("container", "container", &Weighing::container, &WeighingsCompanion::container),
        column("license_plate", "licensePlate", &Weighing::licensePlate, &WeighingsCompanion::licensePlate),
        column("document_reference", "documentReference", &Weighing::documentReference, &WeighingsCompanion::documentReference),
        column("farmer_id", "farmerId", &Weighing::farmerId, &WeighingsCompanion::farmerId),
        column("user_id", "userId", &Weighing::userId, &WeighingsCompanion::userId),
        column("product_id", "productId", &Weighing::productId, &WeighingsCompanion::productId),
        column("product_price", "productPrice", &Weighing::productPrice, &WeighingsCompanion::productPrice),
        column("status", "status", &Weighing::status, &WeighingsCompanion::status),
        column("cancellation_reason", "cancellationReason", &Weighing::cancellationReason, &WeighingsCompanion::cancellationReason),
        column("sync_status", "syncStatus", &Weighing::syncStatus, &WeighingsCompanion::syncStatus),
        column("created_at", "createdAt", &Weighing::createdAt, &WeighingsCompanion::createdAt),
        column("updated_at", "updatedAt", &Weighing::updatedAt, &WeighingsCompanion::updatedAt),
    };
};
