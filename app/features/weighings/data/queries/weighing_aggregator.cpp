#include "features/weighings/data/queries/weighing_aggregator.h"

#include "core/database/sqlite/sqlite_connection.h"
#include "core/database/sqlite/sqlite_read_transaction.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// What the scan reads for a weighing without producer or product id (a number no row is given;
// the smallest integer itself would be read by SQLite as a real).
constexpr qint64 noId = std::numeric_limits<qint64>::min() + 1;

// The totals under one kind of name (producers or products). Two rows with the same name share
// one key, and so do every weighing without a name and those whose name is the unnamed key itself.
class NamedTotals {
public:
    NamedTotals(SqliteConnection &connection, const char *table, const QString &unnamedKey)
    {
        _unnamed = keyFor(unnamedKey);
        SqliteStatement statement = connection.prepare(std::string("SELECT \"id\", \"name\" FROM \"") + table + "\"");
        while (statement.step()) {
            const QString name = statement.isNull(1) ? QString() : statement.textAt(1);
            const qint64 id = statement.int64At(0);
            const int key = name.isEmpty() ? _unnamed : keyFor(name);
            if (id >= 0 && id < denseIds) {
                if (size_t(id) >= _keyOfDenseId.size()) {
                    _keyOfDenseId.resize(size_t(id) + 1, _unnamed);
                }
                _keyOfDenseId[size_t(id)] = key;
            } else {
                _keyOfOtherId.insert(id, key);
            }
        }
    }

    void add(const SqliteStatement &row, int idColumn, double netWeight)
    {
        const qint64 id = row.int64At(idColumn);
        const int key = id == noId ? _unnamed : keyOfId(id);
        int &entry = _entryOfKey[size_t(key)];
        if (entry < 0) {
            entry = int(_entries.size());
            _entries.push_back(NamedWeighingTotal{_keys[key], 0.0, 0});
        }
        NamedWeighingTotal &total = _entries[size_t(entry)];
        total.totalWeight += netWeight;
        ++total.count;
    }

    QList<NamedWeighingTotal> entries() const { return QList<NamedWeighingTotal>(_entries.begin(), _entries.end()); }

private:
    // Ids below this bound (all of them, in a file whose rows were numbered by SQLite) are looked
    // up in a table; this runs once per weighing.
    static constexpr qint64 denseIds = 1 << 20;

    int keyOfId(qint64 id) const
    {
        if (id >= 0 && id < denseIds) {
            return size_t(id) < _keyOfDenseId.size() ? _keyOfDenseId[size_t(id)] : _unnamed;
        }
        return _keyOfOtherId.value(id, _unnamed);
    }

    int keyFor(const QString &text)
    {
        const auto found = _keyIndex.constFind(text);
        if (found != _keyIndex.constEnd()) {
            return found.value();
        }
        const int key = int(_keys.size());
        _keys.append(text);
        _keyIndex.insert(text, key);
        _entryOfKey.push_back(-1);
        return key;
    }

    QList<QString> _keys;
    QHash<QString, int> _keyIndex;
    std::vector<int> _keyOfDenseId;
    QHash<qint64, int> _keyOfOtherId;
    std::vector<int> _entryOfKey;
    std::vector<NamedWeighingTotal> _entries;
    int _unnamed = 0;
};

// Amounts payable: the scale of each product's unit, read once; a weighing of a product without
// one, or of a product that no longer exists, has no amount.
class ProductScales {
public:
    ProductScales(SqliteConnection &connection, std::optional<AmountScale> (*scaleOfUnit)(const QString &))
    {
        if (!scaleOfUnit) {
            return;
        }
        SqliteStatement statement = connection.prepare("SELECT \"id\", \"unit\" FROM \"products\"");
        while (statement.step()) {
            const qint64 id = statement.int64At(0);
            const std::optional<AmountScale> scale = statement.isNull(1) ? std::nullopt : scaleOfUnit(statement.textAt(1));
            if (id >= 0 && id < denseIds) {
                if (size_t(id) >= _dense.size()) {
                    _dense.resize(size_t(id) + 1);
                }
                _dense[size_t(id)] = scale;
            } else {
                _other.insert(id, scale);
            }
        }
    }

    std::optional<AmountScale> of(qint64 productId) const
    {
        if (productId >= 0 && productId < denseIds) {
            return size_t(productId) < _dense.size() ? _dense[size_t(productId)] : std::nullopt;
        }
        return _other.value(productId, std::nullopt);
    }

private:
    static constexpr qint64 denseIds = 1 << 20;
    std::vector<std::optional<AmountScale>> _dense;
    QHash<qint64, std::optional<AmountScale>> _other;
};

// The trend: which of the days starting at `starts` holds the moment; -1 for none.
qsizetype dayOf(const QList<qint64> &starts, qint64 seconds)
{
    if (starts.size() < 2 || seconds < starts.front() || seconds >= starts.back()) {
        return -1;
    }
    return qsizetype(std::upper_bound(starts.begin(), starts.end(), seconds) - starts.begin()) - 1;
}

// The amount payable of the completed weighing on the row: its refracted weight, else its net
// weight, at its price, in its product's scale; none when one of them is missing.
std::optional<qint64> amountOf(const SqliteStatement &row, const ProductScales &scales, int netColumn, int refractedColumn,
                               int productColumn, int priceColumn)
{
    if (row.isNull(priceColumn)) {
        return std::nullopt;
    }
    const int weightColumn = row.isNull(refractedColumn) ? netColumn : refractedColumn;
    if (row.isNull(weightColumn)) {
        return std::nullopt;
    }
    const std::optional<AmountScale> scale = scales.of(row.int64At(productColumn));
    return scale ? scale->wholeFcfa(row.doubleAt(weightColumn), row.doubleAt(priceColumn)) : std::nullopt;
}

void addToPeriod(PeriodWeighingTotal &period, double netWeight)
{
    period.weight += netWeight;
    ++period.count;
}

// The amounts payable of the periods. Amounts are whole numbers, so their sums do not depend on the
// order of the additions: only the completed weighings of the periods are read, by their second
// weighing date (the unary + keeps SQLite on the date's index rather than the status's), so the
// long history before them costs nothing and the totals' scan keeps its narrow index.
void addPeriodAmounts(SqliteConnection &connection, const WeighingAggregatesRequest &request, const ProductScales &scales,
                      WeighingAggregates &totals)
{
    if (!request.scaleOfUnit) {
        return;
    }
    enum Column { date2, netWeight, productId, refractedWeight, productPrice };
    SqliteStatement recent = connection.prepare(
        "SELECT \"weighing_date2\", \"net_weight\", IFNULL(\"product_id\", " + std::to_string(noId)
        + "), \"refracted_weight\", \"product_price\" FROM \"weighings\" WHERE \"weighing_date2\" >= ? AND +\"status\" = 'completed'");
    recent.bind(1, std::min({request.todayStart, request.weekStart, request.monthStart}));
    while (recent.step()) {
        const std::optional<qint64> amount = amountOf(recent, scales, netWeight, refractedWeight, productId, productPrice);
        if (!amount) {
            continue;
        }
        const qint64 seconds = recent.int64At(date2);
        for (auto [start, period] : {std::pair{request.todayStart, &totals.today}, std::pair{request.weekStart, &totals.week},
                                     std::pair{request.monthStart, &totals.month}}) {
            if (seconds >= start) {
                period->amount = AmountScale::sum(period->amount, *amount);
            }
        }
    }
}

} // namespace

WeighingAggregates WeighingAggregator::aggregate(SqliteConnection &connection, const WeighingAggregatesRequest &request)
{
    // One snapshot for all the statements: the counts and the totals agree even when another
    // program writes meanwhile.
    const SqliteReadTransaction snapshot(connection);
    NamedTotals farmers(connection, "farmers", request.unnamedKey);
    NamedTotals products(connection, "products", request.unnamedKey);
    const ProductScales scales(connection, request.scaleOfUnit);
    WeighingAggregates totals;
    totals.days.resize(std::max<qsizetype>(request.dayStarts.size() - 1, 0));

    enum Column { date2, netWeight, refraction, farmerId, productId };
    SqliteStatement completed = connection.prepare(
        "SELECT \"weighing_date2\", \"net_weight\", \"refraction\", IFNULL(\"farmer_id\", " + std::to_string(noId)
        + "), IFNULL(\"product_id\", " + std::to_string(noId) + ") FROM \"weighings\" WHERE \"status\" = 'completed' ORDER BY \"id\"");
    // SQLite reads NULL as 0: a missing net weight adds 0 as the definition says, a missing
    // refraction is not above 0, and a missing date is before every period start (which are all
    // after 1970); a missing id comes as noId. So each value is one call, without a NULL test.
    const qint64 earliestStart = std::min({request.todayStart, request.weekStart, request.monthStart});
    const qint64 trendStart = request.dayStarts.isEmpty() ? std::numeric_limits<qint64>::max() : request.dayStarts.front();
    while (completed.step()) {
        const double net = completed.doubleAt(netWeight);
        ++totals.completedCount;
        totals.totalWeight += net;
        const qint64 seconds = completed.int64At(date2);
        if (seconds >= earliestStart && !completed.isNull(date2)) {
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
        if (seconds >= trendStart) {
            if (const qsizetype day = dayOf(request.dayStarts, seconds); day >= 0 && !completed.isNull(date2)) {
                addToPeriod(totals.days[day], net);
            }
        }
        farmers.add(completed, farmerId, net);
        products.add(completed, productId, net);
        const double percent = completed.doubleAt(refraction);
        if (percent > 0) {
            totals.refractionSum += percent;
            ++totals.refractionCount;
        }
    }
    addPeriodAmounts(connection, request, scales, totals);
    totals.cancelledCount = connection.integerOf("SELECT COUNT(*) FROM \"weighings\" WHERE \"status\" = 'cancelled'");
    totals.pendingCount = pendingCount(connection);
    totals.farmers = farmers.entries();
    totals.products = products.entries();
    return totals;
}

qint64 WeighingAggregator::pendingCount(SqliteConnection &connection)
{
    return connection.integerOf("SELECT (SELECT COUNT(*) FROM \"weighings\" WHERE \"status\" < 'cancelled')"
                                " + (SELECT COUNT(*) FROM \"weighings\" WHERE \"status\" > 'cancelled' AND \"status\" < 'completed')"
                                " + (SELECT COUNT(*) FROM \"weighings\" WHERE \"status\" > 'completed')");
}
