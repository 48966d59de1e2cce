/*
 * Answers the weighings list and its overview from a vector of small rows copied out of the
 * weighings table. Both public readings first compare the connection's content stamp with the
 * stored one and walk the table again when the two differ. The filters then run over the vector,
 * which already has the list's order. Names are not held here: a name criterion becomes a set of
 * ids on each call, and the overview's ids are turned into names through WeighingsListReading.
 */
#include "features/weighings/data/queries/weighings_list_snapshot.h"

#include "core/database/sqlite/sqlite_read_transaction.h"
#include "features/weighings/data/queries/weighings_list_reading.h"

#include <QSet>

namespace {

// Matches the exact bytes of a text value: a blob holding the same letters fails, and so does
// "Completed" against "completed".
bool isText(const SqliteStatement::StoredValue &value, std::string_view text)
{
    return value.storageClass == SqliteStatement::StorageClass::text && value.bytes == text;
}

// A column compared with an integer id, as "IN (ids)" does: only an integer can be equal.
bool readId(const SqliteStatement::StoredValue &value, qint64 &id)
{
    // Written whatever the storage class is, so the caller may use the id only when the result is
    // true.
    id = value.integer;
    return value.storageClass == SqliteStatement::StorageClass::integer;
}

} // namespace

void WeighingsListSnapshot::refreshIfChanged(SqliteConnection &connection)
{
    const SqliteConnection::ContentStamp stamp = connection.contentStamp();
    if (_stamp == stamp) {
        return;
    }
    // The stamp goes before the rows are touched, so a walk that fails midway is not taken for a
    // full one: the next call finds no stamp and starts again from an empty vector.
    _stamp.reset();
    _rows.clear();
    SqliteStatement count = connection.prepare("SELECT COUNT(*) FROM \"weighings\"");
    count.step();
    _rows.reserve(size_t(count.int64At(0)));
    // The indexes 0 to 5 read below follow this column order, so both must change together. Column
    // 1 is the date the weighing is listed by, and the ORDER BY is what lets listRows return its
    // ids without sorting.
    SqliteStatement statement = connection.prepare("SELECT \"w\".\"id\", " + WeighingsListReading::referenceDate()
                                                   + ", \"w\".\"status\", \"w\".\"farmer_id\", \"w\".\"product_id\", "
                                                     "\"w\".\"net_weight\" FROM \"weighings\" AS \"w\""
                                                   + WeighingsListReading::listOrder());
    while (statement.step()) {
        Row &row = _rows.emplace_back();
        row.id = statement.int64At(0);
        const SqliteStatement::StoredValue date = statement.storedValueAt(1);
        // The stored value's own class decides, not the column's declared type. Integers and reals
        // share one double, which holds whole seconds exactly up to 2^53; a null leaves the
        // default kind, none.
        switch (date.storageClass) {
        case SqliteStatement::StorageClass::integer:
            row.dateKind = DateKind::number;
            row.date = double(date.integer);
            break;
        case SqliteStatement::StorageClass::real:
            row.dateKind = DateKind::number;
            row.date = date.real;
            break;
        case SqliteStatement::StorageClass::text:
        case SqliteStatement::StorageClass::blob: row.dateKind = DateKind::after; break;
        case SqliteStatement::StorageClass::null: break;
        }
        const SqliteStatement::StoredValue status = statement.storedValueAt(2);
        // NULL is kept apart from other because it equals no status in SQL: such a row fails every
        // status filter, while an unexpected text passes as in progress.
        row.status = status.storageClass == SqliteStatement::StorageClass::null ? Status::none
                     : isText(status, "completed")                               ? Status::completed
                     : isText(status, "cancelled")                               ? Status::cancelled
                                                                                 : Status::other;
        row.hasFarmerId = readId(statement.storedValueAt(3), row.farmerId);
        row.hasProductId = readId(statement.storedValueAt(4), row.productId);
        row.hasNetWeight = !statement.isNull(5);
        row.netWeight = row.hasNetWeight ? statement.doubleAt(5) : 0;
    }
    // Taken after the walk: a statement reads in its own implicit transaction, so nothing can
    // commit in between on this connection's worker, and another connection's commit changes
    // the stamp.
    _stamp = stamp;
}

// Both bounds are inclusive, and a missing bound does not restrict. With from 100 and to 200, the
// dates 100 and 200 pass and 201 fails; a row without a date passes only when neither bound is
// set.
bool WeighingsListSnapshot::inPeriod(const Row &row, const WeighingsListQuery &query)
{
    if (!query.fromSeconds && !query.toSeconds) {
        return true;
    }
    if (row.dateKind == DateKind::none) {
        return false;
    }
    if (row.dateKind == DateKind::after) {
        // A text or blob sorts above every number, so it meets any lower bound and fails any upper
        // one.
        return !query.toSeconds;
    }
    return (!query.fromSeconds || row.date >= double(*query.fromSeconds)) && (!query.toSeconds || row.date <= double(*query.toSeconds));
}

bool WeighingsListSnapshot::hasStatus(const Row &row, WeighingsListQuery::Statuses statuses)
{
    switch (statuses) {
    case WeighingsListQuery::Statuses::completed: return row.status == Status::completed;
    case WeighingsListQuery::Statuses::cancelled: return row.status == Status::cancelled;
    case WeighingsListQuery::Statuses::inProgress: return row.status == Status::other;
    }
    return false;
}

WeighingsOverviewRows WeighingsListSnapshot::overview(SqliteConnection &connection)
{
    // Holds one state of the file across the stamp check, the walk and the two name lookups, so
    // the count and the names belong together.
    const SqliteReadTransaction transaction(connection);
    refreshIfChanged(connection);
    QSet<qint64> farmers;
    QSet<qint64> products;
    for (const Row &row : _rows) {
        if (row.hasFarmerId) {
            farmers.insert(row.farmerId);
        }
        if (row.hasProductId) {
            products.insert(row.productId);
        }
    }
    WeighingsOverviewRows overview;
    overview.weighingCount = qint64(_rows.size());
    overview.farmerNames = WeighingsListReading::namesWithIds(connection, "farmers", farmers.values());
    overview.productNames = WeighingsListReading::namesWithIds(connection, "products", products.values());
    return overview;
}

// A name that matches no row gives an empty set, which lists nothing, while an absent criterion
// leaves the optional unset and filters nothing. The total adds completed rows that have a net
// weight, so listed rows in other states appear among the ids without changing it.
WeighingsListRows WeighingsListSnapshot::listRows(SqliteConnection &connection, const WeighingsListQuery &query)
{
    refreshIfChanged(connection);
    std::optional<QSet<qint64>> farmers;
    std::optional<QSet<qint64>> products;
    if (query.farmerName) {
        const QList<qint64> ids = WeighingsListReading::idsNamed(connection, "farmers", *query.farmerName, query.foldName);
        farmers = QSet<qint64>(ids.begin(), ids.end());
    }
    if (query.productName) {
        const QList<qint64> ids = WeighingsListReading::idsNamed(connection, "products", *query.productName, query.foldName);
        products = QSet<qint64>(ids.begin(), ids.end());
    }
    WeighingsListRows listed;
    for (const Row &row : _rows) {
        if (!inPeriod(row, query) || (query.statuses && !hasStatus(row, *query.statuses))
            || (farmers && !(row.hasFarmerId && farmers->contains(row.farmerId)))
            || (products && !(row.hasProductId && products->contains(row.productId)))) {
            continue;
        }
        listed.ids.append(row.id);
        if (row.status == Status::completed && row.hasNetWeight) {
            listed.completedNetWeight += row.netWeight;
        }
    }
    return listed;
}
