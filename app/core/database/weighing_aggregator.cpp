/*
 * Computes the weighing statistics in one pass over the completed rows, plus separate counts for
 * the other statuses. The name tables are loaded first, so each row can be added to its producer
 * and product by id without a join. All statements run inside one read transaction, and totals
 * come back in the order in which names first occur among the completed weighings.
 */
#include "core/database/weighing_aggregator.h"

#include "core/database/sqlite_connection.h"

#include <QHash>

#include <vector>

namespace {

// The totals under one kind of name (producers or products). Two rows with the same name share
// one key, and so do every weighing without a name and those whose name is the unnamed key itself.
class NamedTotals {
public:
    NamedTotals(SqliteConnection &connection, const char *table, const QString &unnamedKey)
    {
        // Registered before the names are read, so rows without a name, or with an empty one, have
        // a key to point to.
        _unnamed = keyFor(unnamedKey);
        SqliteStatement statement = connection.prepare(std::string("SELECT \"id\", \"name\" FROM \"") + table + "\"");
        while (statement.step()) {
            const QString name = statement.isNull(1) ? QString() : statement.textAt(1);
            _keyOfId.insert(statement.int64At(0), name.isEmpty() ? _unnamed : keyFor(name));
        }
    }

    void add(const SqliteStatement &row, int idColumn, double netWeight)
    {
        int key = _unnamed;
        if (!row.isNull(idColumn)) {
            const qint64 id = row.int64At(idColumn);
            // Neighbouring rows with the same id skip the hash lookup. _hasLast is needed because
            // _lastId starts at 0, which would otherwise pass for an id already looked up. An id
            // absent from the table falls to the unnamed key.
            if (id != _lastId || !_hasLast) {
                _lastKey = _keyOfId.value(id, _unnamed);
                _lastId = id;
                _hasLast = true;
            }
            key = _lastKey;
        }
        int &entry = _entryOfKey[size_t(key)];
        // -1 marks a key no weighing has used yet, so names without weighings never reach the
        // result. If the first row belongs to key 2, that key gets entry 0.
        if (entry < 0) {
            entry = int(_entries.size());
            _entries.append(NamedWeighingTotal{_keys[key], 0.0, 0});
        }
        NamedWeighingTotal &total = _entries[entry];
        total.totalWeight += netWeight;
        ++total.count;
    }

    QList<NamedWeighingTotal> entries() const { return _entries; }

private:
    int keyFor(const QString &text)
    {
        const auto found = _keyIndex.constFind(text);
        if (found != _keyIndex.constEnd()) {
            return found.value();
        }
        // The new key is the current size of _keys, and _entryOfKey must grow along with it
        // because add indexes that vector by key without a check.
        const int key = int(_keys.size());
        _keys.append(text);
        _keyIndex.insert(text, key);
        _entryOfKey.push_back(-1);
        return key;
    }

    QList<QString> _keys;
    QHash<QString, int> _keyIndex;
    QHash<qint64, int> _keyOfId;
    std::vector<int> _entryOfKey;
    QList<NamedWeighingTotal> _entries;
    int _unnamed = 0;
    qint64 _lastId = 0;
    int _lastKey = 0;
    bool _hasLast = false;
};

qint64 countOf(SqliteConnection &connection, const std::string &sql)
{
    SqliteStatement statement = connection.prepare(sql);
    // COUNT(*) without grouping yields exactly one row, even for an empty table, so the result of
    // step needs no test.
    statement.step();
    return statement.int64At(0);
}

void addToPeriod(PeriodWeighingTotal &period, double netWeight)
{
    period.weight += netWeight;
    ++period.count;
}

// One snapshot of the file for all the statements, so the counts and the totals agree even when
// another program writes meanwhile.
class ReadTransaction {
public:
    // A plain BEGIN is deferred in SQLite: the snapshot is taken at the first SELECT, and no write
    // lock is requested.
    explicit ReadTransaction(SqliteConnection &connection) : _connection(connection) { _connection.execute("BEGIN"); }
    ~ReadTransaction()
    {
        // An exception leaving a destructor would end the program. The transaction only read, so a
        // failed COMMIT loses no data.
        try {
            _connection.execute("COMMIT");
        } catch (...) {
        }
    }
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;

private:
    SqliteConnection &_connection;
};

} // namespace

WeighingAggregates WeighingAggregator::aggregate(SqliteConnection &connection, const WeighingAggregatesRequest &request)
{
    // Declared first so that it is destroyed last, after the statement over the weighings, and so
    // that the name tables are read from the same snapshot.
    const ReadTransaction snapshot(connection);
    NamedTotals farmers(connection, "farmers", request.unnamedKey);
    NamedTotals products(connection, "products", request.unnamedKey);
    WeighingAggregates totals;

    // These positions mirror the SELECT list below; change both together.
    enum Column { date2, netWeight, refraction, farmerId, productId };
    SqliteStatement completed = connection.prepare(
        "SELECT \"weighing_date2\", \"net_weight\", \"refraction\", \"farmer_id\", \"product_id\" FROM \"weighings\""
        " WHERE \"status\" = 'completed' ORDER BY \"id\"");
    while (completed.step()) {
        // A completed weighing without a net weight still counts, with weight 0.
        const double net = completed.isNull(netWeight) ? 0.0 : completed.doubleAt(netWeight);
        ++totals.completedCount;
        totals.totalWeight += net;
        // An undated weighing stays in the overall totals but enters no period. Each start is
        // inclusive and has no upper bound: with starts 1000, 700 and 300 for today, week and
        // month, a date of 800 adds to week and month only.
        if (!completed.isNull(date2)) {
            const qint64 seconds = completed.int64At(date2);
            if (seconds >= request.todayStart) {
                addToPeriod(totals.today, net);
            }
            if (seconds >= request.weekStart) {
                addToPeriod(totals.week, net);
            }
            if (seconds >= request.monthStart) {
                addToPeriod(totals.month, net);
            }
        }
        farmers.add(completed, farmerId, net);
        products.add(completed, productId, net);
        if (!completed.isNull(refraction)) {
            const double percent = completed.doubleAt(refraction);
            // Zero and negative values stay out of both the sum and the count, so dividing one by
            // the other averages only the weighings with a positive refraction. The count may be
            // 0.
            if (percent > 0) {
                totals.refractionSum += percent;
                ++totals.refractionCount;
            }
        }
    }
    // A row whose status is NULL satisfies none of these comparisons, so it appears in neither the
    // cancelled nor the pending count.
    totals.cancelledCount = countOf(connection, "SELECT COUNT(*) FROM \"weighings\" WHERE \"status\" = 'cancelled'");
    // Every other status text reads as in progress; the ranges around the two codes keep the count
    // to the index entries of those weighings instead of the whole table.
    totals.pendingCount = countOf(connection, "SELECT (SELECT COUNT(*) FROM \"weighings\" WHERE \"status\" < 'cancelled')"
                                              " + (SELECT COUNT(*) FROM \"weighings\" WHERE \"status\" > 'cancelled' AND \"status\" < 'completed')"
                                              " + (SELECT COUNT(*) FROM \"weighings\" WHERE \"status\" > 'completed')");
    totals.farmers = farmers.entries();
    totals.products = products.entries();
    return totals;
}
