#pragma once

#include "core/database/sqlite/sqlite_connection.h"
#include "features/weighings/data/queries/weighings_list_query.h"

#include <optional>
#include <vector>

// The weighings list's rows in list order, each with what the list's filters look at, kept
// between two readings while the file has not changed: a change of filter then looks through
// memory instead of walking the whole table again (a million weighings: about 40 MB). Every
// answer is the one WeighingsListReading::listRows gives, criterion by criterion, including the
// way SQLite compares values of other types than the expected ones. Used on the database worker
// only.
class WeighingsListSnapshot {
public:
    WeighingsListRows listRows(SqliteConnection &connection, const WeighingsListQuery &query);
    // Every weighing counted and the names of the producers and products they name, taken from
    // the ids held here: a search of the weighings by producer or product would need an index
    // that every backup's check would pay for.
    WeighingsOverviewRows overview(SqliteConnection &connection);

private:
    enum class Status : quint8 { none, completed, cancelled, other };
    enum class DateKind : quint8 { none, number, after }; // after: a text or blob, above any number

    struct Row {
        qint64 id = 0;
        double date = 0;
        double netWeight = 0;
        qint64 farmerId = 0;
        qint64 productId = 0;
        DateKind dateKind = DateKind::none;
        Status status = Status::none;
        bool hasNetWeight = false;
        bool hasFarmerId = false;
        bool hasProductId = false;
    };

    void refreshIfChanged(SqliteConnection &connection);
    static bool inPeriod(const Row &row, const WeighingsListQuery &query);
    static bool hasStatus(const Row &row, WeighingsListQuery::Statuses statuses);

    std::optional<SqliteConnection::ContentStamp> _stamp;
    std::vector<Row> _rows;
};
