/*
 * Builds and runs the SQL behind the weighings list. A query becomes a Condition, that is a WHERE
 * text with its values in placeholder order, which listRows and filteredRows place between their
 * SELECT and the shared order. Name criteria are first resolved to ids by idsNamed, because the
 * comparison is a C++ function. The SQL fragments rely on the alias w for weighings, and the
 * joined SELECT and readWithNames must agree on column positions.
 */
#include "features/weighings/data/queries/weighings_list_reading.h"

#include "core/database/schema/tables/weighings_table.h"
#include "core/database/sqlite/database_exception.h"
#include "core/database/sqlite/sqlite_connection.h"
#include "core/database/sqlite/table_mapper.h"

#include <QHash>

#include <algorithm>
#include <variant>
#include <vector>

namespace {

using BoundValue = std::variant<qint64, QString>;

// The date a weighing is listed by; the same expression as the index "weighings_list_order", so
// that index serves both the period and the order.
const std::string referenceDateSql = "COALESCE(\"w\".\"weighing_date2\", \"w\".\"weighing_date1\")";
// SQLite treats NULL as smaller than any value, so the descending order puts undated weighings
// last. The id settles ties, which keeps the order stable between two readings.
const std::string listOrderSql = " ORDER BY " + referenceDateSql + " DESC, \"w\".\"id\"";

// Collects clauses and their values side by side. Without a clause the text stays empty and the
// statement keeps every row.
struct Condition {
    std::string sql;
    std::vector<BoundValue> values;

    void add(const std::string &clause)
    {
        // Clauses are joined with AND, so one that contains an OR must bring its own parentheses.
        sql += (sql.empty() ? " WHERE " : " AND ") + clause;
    }
    // The clause must hold exactly one placeholder, since values are bound by the order in which
    // they were added.
    void add(const std::string &clause, BoundValue value)
    {
        add(clause);
        values.push_back(std::move(value));
    }
    // Binds from position first and returns the next free one, so that a caller could bind further
    // values after the condition.
    int bindTo(SqliteStatement &statement, int first = 1) const
    {
        for (const BoundValue &value : values) {
            std::visit([&](const auto &v) { statement.bind(first++, v); }, value);
        }
        return first;
    }
};

// The ids as a JSON array for json_each (one bound value however many rows match).
QString jsonArrayOf(const QList<qint64> &ids)
{
    // Ids 3 and 17 give [3,17]. No ids give [], from which json_each yields no row, so a name that
    // nobody bears lists nothing instead of everything.
    QStringList texts;
    texts.reserve(ids.size());
    for (const qint64 id : ids) {
        texts.append(QString::number(id));
    }
    return QLatin1Char('[') + texts.join(QLatin1Char(',')) + QLatin1Char(']');
}

Condition conditionOf(SqliteConnection &connection, const WeighingsListQuery &query)
{
    Condition condition;
    // A comparison with NULL is never true, so a single bound is enough to leave out the undated
    // weighings.
    if (query.fromSeconds) {
        condition.add(referenceDateSql + " >= ?", *query.fromSeconds);
    }
    if (query.toSeconds) {
        condition.add(referenceDateSql + " <= ?", *query.toSeconds);
    }
    if (query.farmerName) {
        // Several producers may share the folded name, hence a set of ids. Weighings without a
        // producer do not match.
        condition.add("\"w\".\"farmer_id\" IN (SELECT \"value\" FROM json_each(?))",
                      jsonArrayOf(WeighingsListReading::idsNamed(connection, "farmers", *query.farmerName, query.foldName)));
    }
    if (query.productName) {
        condition.add("\"w\".\"product_id\" IN (SELECT \"value\" FROM json_each(?))",
                      jsonArrayOf(WeighingsListReading::idsNamed(connection, "products", *query.productName, query.foldName)));
    }
    if (query.statuses) {
        // The unary + keeps SQLite off the status index: most weighings are completed, and
        // sorting them all again would cost far more than walking the list's own index.
        switch (*query.statuses) {
        case WeighingsListQuery::Statuses::completed: condition.add("+\"w\".\"status\" = 'completed'"); break;
        case WeighingsListQuery::Statuses::cancelled: condition.add("+\"w\".\"status\" = 'cancelled'"); break;
        case WeighingsListQuery::Statuses::inProgress:
            condition.add("\"w\".\"status\" NOT IN ('completed', 'cancelled')");
            break;
        }
    }
    return condition;
}

// A name joined from another table: absent without an id, empty when the id names no row.
std::string joinedName(const char *alias, const char *column, const char *idColumn)
{
    return std::string(", CASE WHEN \"w\".\"") + idColumn + "\" IS NULL THEN NULL ELSE COALESCE(\"" + alias + "\".\""
           + column + "\", '') END";
}

} // namespace

const std::string &WeighingsListReading::selectWithNames()
{
    // Built once, on first use. The left joins keep weighings whose ids are absent or name no row.
    // The unit is not wrapped like the names, so it is NULL in both of those cases.
    static const std::string sql = "SELECT " + TableMapper<WeighingsTable>::columnList("w")
                                   + joinedName("f", "name", "farmer_id") + joinedName("p", "name", "product_id")
                                   + joinedName("u", "username", "user_id")
                                   + ", \"p\".\"unit\"" // amount payable: the product's unit
                                   + " FROM \"weighings\" AS \"w\""
                                     " LEFT JOIN \"farmers\" AS \"f\" ON \"f\".\"id\" = \"w\".\"farmer_id\""
                                     " LEFT JOIN \"products\" AS \"p\" ON \"p\".\"id\" = \"w\".\"product_id\""
                                     " LEFT JOIN \"users\" AS \"u\" ON \"u\".\"id\" = \"w\".\"user_id\"";
    return sql;
}

namespace {

void readWithNames(const SqliteStatement &statement, WeighingWithNames &row)
{
    // The joined columns follow the table's own: if the table had 20 columns, the names would be
    // read at 20, 21 and 22 and the unit at 23. Any change to the tail of selectWithNames must be
    // repeated here.
    const int firstName = int(std::tuple_size_v<decltype(WeighingsTable::columns)>);
    TableMapper<WeighingsTable>::readInto(statement, row.weighing);
    statement.read(firstName, row.farmerName, "farmer_name");
    statement.read(firstName + 1, row.productName, "product_name");
    statement.read(firstName + 2, row.userName, "user_name");
    statement.read(firstName + 3, row.productUnit, "product_unit");
}

} // namespace

// Reads the whole table and folds each name for the comparison. The table name is spliced into the
// SQL text, so it must be a fixed identifier and not user input.
QList<qint64> WeighingsListReading::idsNamed(SqliteConnection &connection, const char *table, const QString &name,
                                             QString (*fold)(const QString &))
{
    if (!fold) {
        throw DatabaseException(QStringLiteral("A name criterion needs a fold"));
    }
    const QString wanted = fold(name);
    SqliteStatement statement = connection.prepare(std::string("SELECT \"id\", \"name\" FROM \"") + table + "\"");
    QList<qint64> ids;
    while (statement.step()) {
        if (fold(statement.textAt(1)) == wanted) {
            ids.append(statement.int64At(0));
        }
    }
    return ids;
}

// The text begins with a space and refers to the alias w, so it can be appended directly to a
// query that names weighings that way.
const std::string &WeighingsListReading::listOrder()
{
    return listOrderSql;
}

const std::string &WeighingsListReading::referenceDate()
{
    return referenceDateSql;
}

WeighingsListRows WeighingsListReading::listRows(SqliteConnection &connection, const WeighingsListQuery &query)
{
    const Condition condition = conditionOf(connection, query);
    SqliteStatement statement = connection.prepare("SELECT \"w\".\"id\", \"w\".\"status\" = 'completed', \"w\".\"net_weight\""
                                                   " FROM \"weighings\" AS \"w\""
                                                   + condition.sql + listOrderSql);
    condition.bindTo(statement);
    WeighingsListRows rows;
    while (statement.step()) {
        rows.ids.append(statement.int64At(0));
        // Every matching row gives an id, but only completed ones with a net weight count in the
        // sum: a completed 1200.5, a cancelled 300 and a completed NULL give three ids and a total
        // of 1200.5.
        if (statement.int64At(1) != 0 && !statement.isNull(2)) {
            rows.completedNetWeight += statement.doubleAt(2);
        }
    }
    return rows;
}

QList<WeighingWithNames> WeighingsListReading::filteredRows(SqliteConnection &connection, const WeighingsListQuery &query)
{
    // The same condition and order as in listRows, so on unchanged data both give the same
    // weighings in the same sequence.
    const Condition condition = conditionOf(connection, query);
    SqliteStatement statement = connection.prepare(selectWithNames() + condition.sql + listOrderSql);
    condition.bindTo(statement);
    statement.shareRepeatedTexts();
    QList<WeighingWithNames> rows;
    while (statement.step()) {
        // The row is created at the end of the list and filled in place, which avoids copying it
        // afterwards.
        readWithNames(statement, rows.emplaceBack());
    }
    return rows;
}

// The SQL sets no order, so the rows are gathered by id and then laid out as the caller listed
// them. With ids 9, 4, 7 and no row 4, the result is 9, 7. An id given twice appears twice.
QList<WeighingWithNames> WeighingsListReading::rowsByIds(SqliteConnection &connection, const QList<qint64> &ids)
{
    SqliteStatement statement =
        connection.prepare(selectWithNames() + " WHERE \"w\".\"id\" IN (SELECT \"value\" FROM json_each(?))");
    statement.bind(1, jsonArrayOf(ids));
    QHash<qint64, WeighingWithNames> byId;
    while (statement.step()) {
        WeighingWithNames row;
        readWithNames(statement, row);
        byId.insert(row.weighing.id, std::move(row));
    }
    QList<WeighingWithNames> rows;
    rows.reserve(byId.size());
    for (qint64 id : ids) {
        if (const auto found = byId.constFind(id); found != byId.constEnd()) {
            rows.append(*found);
        }
    }
    return rows;
}

// The test against '' also drops NULL names, and DISTINCT merges rows that share a name. Sorting
// by code unit puts "Zinc" before "alpha".
QStringList WeighingsListReading::namesWithIds(SqliteConnection &connection, const char *table, const QList<qint64> &ids)
{
    SqliteStatement statement = connection.prepare(std::string("SELECT DISTINCT \"name\" FROM \"") + table
                                                   + "\" WHERE \"name\" <> '' AND \"id\" IN (SELECT \"value\" FROM json_each(?))");
    statement.bind(1, jsonArrayOf(ids));
    QStringList names;
    while (statement.step()) {
        names.append(statement.textAt(0));
    }
    // By UTF-16 code unit, letter case included, as QString compares.
    std::sort(names.begin(), names.end());
    return names;
}
