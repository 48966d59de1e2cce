/*
 * Runs the weighings' readings as jobs on the database worker and hands their results back as
 * tasks. Whole weighings come either from one joined SELECT or, when every weighing is wanted and
 * the name tables are short enough, from a plain walk joined in memory; the manual marks are added
 * from the journal afterwards, in the same job. The list's ids and the overview come from a shared
 * snapshot, and the statistics from WeighingAggregator. The day summary first collects row ids
 * with small queries, then reads those rows whole in one statement.
 */
#include "features/weighings/data/queries/weighings_readings.h"

#include "core/database/app_database.h"
#include "core/database/journal/weighing_journal.h"
#include "core/database/sqlite/joined_name_cache.h"
#include "core/database/sqlite/joined_names.h"
#include "core/database/sqlite/sqlite_read_transaction.h"
#include "core/database/sqlite/table_mapper.h"
#include "core/utils/huge_pages.h"
#include "features/weighings/data/queries/weighing_aggregator.h"
#include "features/weighings/data/queries/weighings_list_reading.h"
#include "features/weighings/data/queries/weighings_list_snapshot.h"

#include <algorithm>

WeighingsReadings::WeighingsReadings(AppDatabase &database)
    : _database(database), _listSnapshot(std::make_shared<WeighingsListSnapshot>())
{
}

WeighingsReadings::~WeighingsReadings() = default;

namespace {

// Finds a column's position by walking the table's column tuple with a fold: index grows by one
// per column and found takes its value where the name matches. A name in third place gives 2, an
// unknown name gives -1. The position also serves as the result column, because the SELECTs here
// begin with the weighings' columns.
int weighingsColumn(std::string_view name)
{
    int index = 0;
    int found = -1;
    std::apply([&](const auto &...column) { ((found = std::string_view(column.name) == name ? index : found, ++index), ...); },
               WeighingsTable::columns);
    return found;
}

const int farmerIdColumn = weighingsColumn("farmer_id");
const int productIdColumn = weighingsColumn("product_id");
const int userIdColumn = weighingsColumn("user_id");

// The condition is appended as it stands to both the COUNT and the SELECT, so it must start with a
// space and use the alias "w"; an empty one selects every weighing. Rows come back in ascending
// id, an order that markManualWeightsOf relies on.
QList<WeighingWithNames> selectWeighingsWithNames(SqliteConnection &connection, const std::string &condition)
{
    QList<WeighingWithNames> rows;
    // Counting first gives the list its full size at once, so the memory advised on the next line
    // is the memory the rows are written to, with no move to a larger block on the way.
    rows.reserve(qsizetype(connection.integerOf("SELECT COUNT(*) FROM \"weighings\" AS \"w\"" + condition)));
    HugePages::advise(rows.constData(), size_t(rows.capacity()) * sizeof(WeighingWithNames));
    SqliteStatement statement = connection.prepare(WeighingsListReading::selectWithNames() + condition + " ORDER BY \"w\".\"id\"");
    statement.shareRepeatedTexts();
    // The joined names follow the weighings' own columns: producer at firstName, product at +1,
    // user at +2 and the product's unit at +3. A change in the order of selectWithNames must be
    // made here too.
    const int firstName = int(std::tuple_size_v<decltype(WeighingsTable::columns)>);
    JoinedNameCache farmers, products, users;
    JoinedNameCache productUnits; // amount payable
    while (statement.step()) {
        WeighingWithNames &row = rows.emplaceBack();
        TableMapper<WeighingsTable>::readInto(statement, row.weighing);
        farmers.read(statement, firstName, farmerIdColumn, row.farmerName, "farmer_name");
        products.read(statement, firstName + 1, productIdColumn, row.productName, "product_name");
        users.read(statement, firstName + 2, userIdColumn, row.userName, "user_name");
        // The unit belongs to the product, so it is looked up by the product id again, but through
        // its own cache since it is another text.
        productUnits.read(statement, firstName + 3, productIdColumn, row.productUnit, "product_unit");
    }
    return rows;
}

// Every weighing: the producers, products and users are read once and joined in memory, which
// spares SQLite three lookups per weighing. When those tables are longer than the weighings, the
// join stays SQLite's.
QList<WeighingWithNames> selectEveryWeighingWithNames(SqliteConnection &connection)
{
    // The sizes, the name tables and the weighings are read by separate statements; the
    // transaction makes them see one state of the file, so a weighing cannot name a producer added
    // after the names were read.
    const SqliteReadTransaction transaction(connection);
    const qint64 weighingCount = connection.integerOf("SELECT COUNT(*) FROM \"weighings\"");
    // Adds up the highest ids, not the row counts, with 0 for an empty table. Highest ids of 40,
    // 10 and 5 give 55: with 50 weighings SQLite does the join, with 55 or more it is done in
    // memory. A short table with one very high id therefore also goes to SQLite.
    const qint64 namedRows = connection.integerOf("SELECT (SELECT IFNULL(max(\"id\"), 0) FROM \"farmers\") + "
                                                  "(SELECT IFNULL(max(\"id\"), 0) FROM \"products\") + "
                                                  "(SELECT IFNULL(max(\"id\"), 0) FROM \"users\")");
    if (namedRows > weighingCount) {
        return selectWeighingsWithNames(connection, {});
    }
    const JoinedNames farmers(connection, "SELECT \"id\", \"name\" FROM \"farmers\"", namedRows);
    const JoinedNames products(connection, "SELECT \"id\", \"name\" FROM \"products\"", namedRows);
    const JoinedNames productUnits(connection, "SELECT \"id\", \"unit\" FROM \"products\"", namedRows);
    const JoinedNames users(connection, "SELECT \"id\", \"username\" FROM \"users\"", namedRows);

    QList<WeighingWithNames> rows;
    rows.reserve(qsizetype(weighingCount));
    HugePages::advise(rows.constData(), size_t(rows.capacity()) * sizeof(WeighingWithNames));
    SqliteStatement statement = connection.prepare("SELECT " + TableMapper<WeighingsTable>::columnList("w")
                                                   + " FROM \"weighings\" AS \"w\" ORDER BY \"w\".\"id\"");
    statement.shareRepeatedTexts();
    while (statement.step()) {
        WeighingWithNames &row = rows.emplaceBack();
        TableMapper<WeighingsTable>::readInto(statement, row.weighing);
        const SqliteStatement::StoredValue productId = statement.storedValueAt(productIdColumn);
        row.farmerName = farmers.name(statement.storedValueAt(farmerIdColumn));
        row.productName = products.name(productId);
        row.userName = users.name(statement.storedValueAt(userIdColumn));
        // find gives a null pointer when no product matches, and the unit is then left absent.
        const SharedText *unit = productUnits.find(productId);
        row.productUnit = unit ? *unit : std::nullopt;
    }
    return rows;
}

} // namespace

QCoro::Task<QList<WeighingWithNames>> WeighingsReadings::getAllWeighingsWithNames()
{
    return _database.run<QList<WeighingWithNames>>([](SqliteConnection &c) {
        QList<WeighingWithNames> rows = selectEveryWeighingWithNames(c);
        // Marks are set in the same job as the read, so the caller receives rows that are already
        // complete.
        WeighingJournal::markManualWeights(c, rows);
        return rows;
    });
}

QCoro::Task<QList<WeighingWithNames>> WeighingsReadings::getPendingWeighingsWithNames()
{
    return _database.run<QList<WeighingWithNames>>([](SqliteConnection &c) {
        QList<WeighingWithNames> rows =
            selectWeighingsWithNames(c, " WHERE \"w\".\"status\" = 'in_progress' AND \"w\".\"weight1\" IS NOT NULL");
        WeighingJournal::markManualWeights(c, rows);
        return rows;
    });
}


// The weighings list

QCoro::Task<WeighingsListRows> WeighingsReadings::listWeighings(WeighingsListQuery query)
{
    // The job holds its own share of the snapshot instead of reaching it through this object, so
    // the snapshot lives until the job is done. The overview uses the same one, so whichever runs
    // first after a change of the file pays for the walk.
    return _database.run<WeighingsListRows>([query, snapshot = _listSnapshot](SqliteConnection &c) { return snapshot->listRows(c, query); });
}

QCoro::Task<QList<WeighingWithNames>> WeighingsReadings::getListedWeighingsWithNames(WeighingsListQuery query)
{
    return _database.run<QList<WeighingWithNames>>([query](SqliteConnection &c) {
        // Goes to the file, not the snapshot, which holds just the fields the filters need and no
        // whole weighings.
        QList<WeighingWithNames> rows = WeighingsListReading::filteredRows(c, query);
        WeighingJournal::markManualWeights(c, rows);
        return rows;
    });
}

QCoro::Task<QList<WeighingWithNames>> WeighingsReadings::getWeighingsWithNamesByIds(QList<qint64> ids)
{
    return _database.run<QList<WeighingWithNames>>([ids](SqliteConnection &c) {
        QList<WeighingWithNames> rows = WeighingsListReading::rowsByIds(c, ids);
        WeighingJournal::markManualWeights(c, rows);
        return rows;
    });
}

QCoro::Task<WeighingsOverviewRows> WeighingsReadings::getWeighingsOverview()
{
    return _database.run<WeighingsOverviewRows>([snapshot = _listSnapshot](SqliteConnection &c) { return snapshot->overview(c); });
}


// Home page's day summary

namespace {

// The row ids a statement reads in its first column, as a list for IN (...).
std::string idList(SqliteStatement &statement, int &read)
{
    std::string ids;
    for (read = 0; statement.step(); ++read) {
        ids += (ids.empty() ? "" : ", ") + std::to_string(statement.int64At(0));
    }
    return ids;
}

// Puts the comma in only between two non-empty lists: "4, 9" and "12" give "4, 9, 12", while an
// empty side leaves the other unchanged. A stray comma would make the IN list invalid SQL.
std::string joined(const std::string &left, const std::string &right)
{
    return left.empty() || right.empty() ? left + right : left + ", " + right;
}

// The first pending weighings: latest first weighing date first, those without it last, ties by
// row id; the first rows of the "weighings_pending" index.
std::string firstPendingIds(SqliteConnection &connection, int wanted)
{
    // SQLite orders NULL below every value, so the descending order is what puts the weighings
    // without a date last.
    SqliteStatement statement = connection.prepare(std::string("SELECT \"id\" FROM \"weighings\" WHERE ")
                                                   + WeighingsTable::pendingCondition
                                                   + " ORDER BY \"weighing_date1\" DESC, \"id\" LIMIT ?");
    statement.bind(1, qint64(wanted));
    int read = 0;
    return idList(statement, read);
}

// In the order of the second date's index: asking for row ids order would make SQLite scan the table.
std::string completedSinceIds(SqliteConnection &connection, qint64 dayStart)
{
    // The unary plus keeps SQLite from choosing an index on the status, leaving the date to lead
    // the search. A date equal to dayStart counts, and a NULL date never passes the comparison.
    SqliteStatement statement = connection.prepare(
        "SELECT \"id\" FROM \"weighings\" WHERE \"weighing_date2\" >= ? AND +\"status\" = 'completed'");
    statement.bind(1, dayStart);
    int read = 0;
    return idList(statement, read);
}

// The row ids of the latest completed weighings, those without a second date after the others.
std::string latestCompletedIds(SqliteConnection &connection, int wanted)
{
    SqliteStatement dated = connection.prepare("SELECT \"id\" FROM \"weighings\" WHERE \"weighing_date2\" IS NOT NULL"
                                               " AND +\"status\" = 'completed' ORDER BY \"weighing_date2\" DESC, \"id\" LIMIT ?");
    dated.bind(1, qint64(wanted));
    int found = 0;
    std::string ids = idList(dated, found);
    if (found < wanted) {
        // Fills the shortfall: with 5 wanted and 3 dated rows found, at most 2 undated ones are
        // added. The limit is bound before idList uses found again as its own counter.
        SqliteStatement undated = connection.prepare("SELECT \"id\" FROM \"weighings\" WHERE \"weighing_date2\" IS NULL"
                                                     " AND +\"status\" = 'completed' ORDER BY \"id\" LIMIT ?");
        undated.bind(1, qint64(wanted - found));
        ids = joined(ids, idList(undated, found));
    }
    return ids;
}

// The manual marks of the rows (in ascending row id), read from the journal in one statement.
void markManualWeightsOf(SqliteConnection &connection, QList<WeighingWithNames> &rows)
{
    if (rows.isEmpty()) {
        return;
    }
    std::string ids;
    for (const WeighingWithNames &row : rows) {
        ids += (ids.empty() ? "" : ", ") + std::to_string(row.weighing.id);
    }
    SqliteStatement statement = connection.prepare("SELECT \"weighing_id\", \"kind\" FROM \"weighing_journal\""
                                                   " WHERE \"source\" = 'manual' AND \"weighing_id\" IN (" + ids + ")");
    const std::string firstWeight = WeighingJournalNote::firstWeight.toStdString();
    const std::string secondWeight = WeighingJournalNote::secondWeight.toStdString();
    while (statement.step()) {
        const qint64 id = statement.int64At(0);
        const auto row = std::lower_bound(rows.begin(), rows.end(), id,
                                          [](const WeighingWithNames &each, qint64 wanted) { return each.weighing.id < wanted; });
        if (row == rows.end() || row->weighing.id != id) {
            continue;
        }
        const std::string_view kind = statement.bytesAt(1);
        // A weighing can have several manual lines, in any order. Each one can only set a mark,
        // never clear it, and a line of another kind changes neither.
        row->weight1Manual = row->weight1Manual || kind == firstWeight;
        row->weight2Manual = row->weight2Manual || kind == secondWeight;
    }
}

} // namespace

QCoro::Task<DaySummaryRows> WeighingsReadings::getDaySummaryWeighingsWithNames(QDateTime dayStart, int listedCount)
{
    const qint64 dayStartSeconds = dayStart.toSecsSinceEpoch();
    return _database.run<DaySummaryRows>([dayStartSeconds, listedCount](SqliteConnection &c) {
        DaySummaryRows summary;
        summary.pendingCount = WeighingAggregator::pendingCount(c);
        // One statement over the three sets: a row in two of them comes once, in ascending row id.
        const std::string ids = joined(joined(firstPendingIds(c, listedCount), completedSinceIds(c, dayStartSeconds)),
                                       latestCompletedIds(c, listedCount));
        // With no id at all there are no rows to read, and the summary goes back with its pending
        // count and an empty list.
        if (ids.empty()) {
            return summary;
        }
        const std::string condition = " WHERE \"w\".\"id\" IN (" + ids + ")";
        summary.rows = selectWeighingsWithNames(c, condition);
        markManualWeightsOf(c, summary.rows);
        return summary;
    });
}


QCoro::Task<WeighingAggregates> WeighingsReadings::getWeighingAggregates(WeighingAggregatesRequest request)
{
    return _database.run<WeighingAggregates>([request](SqliteConnection &c) { return WeighingAggregator::aggregate(c, request); });
}
