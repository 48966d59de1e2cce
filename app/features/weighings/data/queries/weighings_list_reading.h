#pragma once

#include "core/database/weighing_with_names.h"
#include "features/weighings/data/queries/weighings_list_query.h"

#include <QList>

#include <string>

class SqliteConnection;

// The SQL of the weighings list, run on the database worker. Every criterion is a bound value;
// producer and product names are first turned into the ids of the rows whose folded name equals
// the folded criterion, so a weighing without a producer, or whose producer row is gone, never
// matches a name.
class WeighingsListReading {
public:
    static WeighingsListRows listRows(SqliteConnection &connection, const WeighingsListQuery &query);
    // The listed weighings with their names, whole, in the list's order.
    static QList<WeighingWithNames> filteredRows(SqliteConnection &connection, const WeighingsListQuery &query);
    // The weighings with these ids, in the order of `ids`; an id without a row is left out.
    static QList<WeighingWithNames> rowsByIds(SqliteConnection &connection, const QList<qint64> &ids);
    // The distinct non-empty names of the rows of `table` with these ids, sorted by character code.
    static QStringList namesWithIds(SqliteConnection &connection, const char *table, const QList<qint64> &ids);

    // The ids of the rows of `table` whose name folds to the folded criterion.
    static QList<qint64> idsNamed(SqliteConnection &connection, const char *table, const QString &name,
                                  QString (*fold)(const QString &));
    // The date a weighing is listed by (its second weighing date, else its first), and the
    // list's ORDER BY clause, over the alias "w".
    static const std::string &referenceDate();
    static const std::string &listOrder();
    // SELECT of every column of the weighings (alias "w"), then the producer's, product's and
    // user's names (absent without an id, empty when the id names no row) and the product's unit.
    static const std::string &selectWithNames();
};
