#include "features/weighings/data/queries/weighing_aggregator.h"

#include "core/database/schema/tables/weighing_totals_table.h"
#include "core/database/sqlite/sqlite_connection.h"
#include "core/database/sqlite/sqlite_read_transaction.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

namespace {

constexpr qint64 totalsHour = WeighingTotalsTable::hourSeconds;

qint64 hourStartOf(qint64 seconds)
{
    return seconds - ((seconds % totalsHour) + totalsHour) % totalsHour;
}

// The totals under one kind of name (producers or products), from the ids' totals: two rows with
// the same name share one key, and so do every weighing without a name and those whose name is
// the unnamed key itself. Only an integer id names a row, as in the lists' join.
class NamedTotals {
public:
    NamedTotals(SqliteConnection &connection, const char *table, const QString &unnamedKey)
    {
        _unnamed = keyFor(unnamedKey);
        SqliteStatement statement = connection.prepare(std::string("SELECT \"id\", \"name\" FROM \"") + table + "\"");
        while (statement.step()) {
            const QString name = statement.isNull(1) ? QString() : statement.textAt(1);
            _keyOfId.insert(statement.int64At(0), name.isEmpty() ? _unnamed : keyFor(name));
        }
    }

    void addTotals(SqliteConnection &connection, const char *dimension)
    {
        enum Column { isId, id, count, grams };
        SqliteStatement statement = connection.prepare(
            "SELECT typeof(\"bucket\") = 'integer', \"bucket\", \"weighings\", \"net_grams\" FROM \"weighing_totals\" WHERE \"dimension\" = ?");
        statement.bind(1, QString::fromLatin1(dimension));
        while (statement.step()) {
            const int key = statement.int64At(isId) ? _keyOfId.value(statement.int64At(id), _unnamed) : _unnamed;
            NamedWeighingTotal &total = _totals[size_t(key)];
            total.netGrams += statement.int64At(grams);
            total.count += statement.int64At(count);
        }
    }

    QList<NamedWeighingTotal> entries() const
    {
        QList<NamedWeighingTotal> entries;
        for (const NamedWeighingTotal &total : _totals) {
            if (total.count != 0) {
                entries.append(total);
            }
        }
        return entries;
    }

private:
    int keyFor(const QString &text)
    {
        const auto found = _keyIndex.constFind(text);
        if (found != _keyIndex.constEnd()) {
            return found.value();
        }
        const int key = int(_totals.size());
        _totals.push_back(NamedWeighingTotal{text, 0, 0});
        _keyIndex.insert(text, key);
        return key;
    }

    QHash<QString, int> _keyIndex;
    QHash<qint64, int> _keyOfId;
    std::vector<NamedWeighingTotal> _totals;
    int _unnamed = 0;
};

// Which of the three amount columns a product's unit reads, from the scale of its unit; none
// for a unit that gives no amount or a product that no longer exists.
class ProductAmountColumns {
public:
    ProductAmountColumns(SqliteConnection &connection, std::optional<AmountScale> (*scaleOfUnit)(const QString &))
    {
        if (!scaleOfUnit) {
            return;
        }
        SqliteStatement statement = connection.prepare("SELECT \"id\", \"unit\" FROM \"products\"");
        while (statement.step()) {
            if (const std::optional<AmountScale> scale = statement.isNull(1) ? std::nullopt : scaleOfUnit(statement.textAt(1))) {
                const auto column = std::find(unitScales.begin(), unitScales.end(), *scale);
                if (column != unitScales.end()) {
                    _columnOf.insert(statement.int64At(0), int(column - unitScales.begin()));
                }
            }
        }
    }

    // The column (0 per kg, 1 per tonne, 2 per gram), or -1.
    int of(bool isId, qint64 productId) const { return isId ? _columnOf.value(productId, -1) : -1; }

private:
    // In the order of the totals' amount columns.
    static constexpr std::array<AmountScale, 3> unitScales = {AmountScale{1.0, 1.0}, AmountScale{1.0, 1000.0}, AmountScale{1000.0, 1.0}};
    QHash<qint64, int> _columnOf;
};

// What one hour's totals, or one weighing of a cut hour, add at a moment.
struct RecentPart {
    qint64 seconds = 0;
    qint64 count = 0;
    qint64 grams = 0;
    std::optional<qint64> amount;
};

// The periods (from their start on) and the trend's days, filled from the hours' totals, but for
// the hours that a period or day starts inside: those come weighing by weighing.
class RecentTotals {
public:
    RecentTotals(const WeighingAggregatesRequest &request, WeighingAggregates &totals) : _request(request), _totals(totals)
    {
        _totals.days.resize(std::max<qsizetype>(request.dayStarts.size() - 1, 0));
        std::vector<qint64> bounds = {request.todayStart, request.weekStart, request.monthStart};
        bounds.insert(bounds.end(), request.dayStarts.begin(), request.dayStarts.end());
        _earliestHour = hourStartOf(*std::min_element(bounds.begin(), bounds.end()));
        for (const qint64 bound : bounds) {
            if (hourStartOf(bound) != bound) {
                _cutHours.insert(hourStartOf(bound));
            }
        }
    }

    qint64 earliestHour() const { return _earliestHour; }
    const std::set<qint64> &cutHours() const { return _cutHours; }
    bool isCut(qint64 hourStart) const { return _cutHours.count(hourStart) != 0; }

    void add(const RecentPart &part)
    {
        for (auto [start, period] : {std::pair{_request.todayStart, &_totals.today}, std::pair{_request.weekStart, &_totals.week},
                                     std::pair{_request.monthStart, &_totals.month}}) {
            if (part.seconds >= start) {
                addTo(*period, part);
            }
        }
        const QList<qint64> &starts = _request.dayStarts;
        if (starts.size() >= 2 && part.seconds >= starts.front() && part.seconds < starts.back()) {
            addTo(_totals.days[std::upper_bound(starts.begin(), starts.end(), part.seconds) - starts.begin() - 1], part);
        }
    }

private:
    static void addTo(PeriodWeighingTotal &total, const RecentPart &part)
    {
        total.count += part.count;
        total.netGrams += part.grams;
        if (part.amount) {
            total.amount = AmountScale::sum(total.amount, *part.amount);
        }
    }

    const WeighingAggregatesRequest &_request;
    WeighingAggregates &_totals;
    qint64 _earliestHour = 0;
    std::set<qint64> _cutHours;
};

void addStatusTotals(SqliteConnection &connection, WeighingAggregates &totals)
{
    enum Column { group, count, grams, millionths, refractions };
    SqliteStatement statement = connection.prepare("SELECT \"bucket\", \"weighings\", \"net_grams\", \"refraction_millionths\", "
                                                   "\"refractions\" FROM \"weighing_totals\" WHERE \"dimension\" = 'status'");
    while (statement.step()) {
        const QString status = statement.textAt(group);
        if (status == QLatin1String("completed")) {
            totals.completedCount = statement.int64At(count);
            totals.totalGrams = statement.int64At(grams);
            totals.refractionMillionths = statement.int64At(millionths);
            totals.refractionCount = statement.int64At(refractions);
        } else if (status == QLatin1String("cancelled")) {
            totals.cancelledCount = statement.int64At(count);
        } else {
            totals.pendingCount = statement.int64At(count);
        }
    }
}

// The amount of the unit that the product's unit reads, none when it reads none or the value is NULL.
std::optional<qint64> amountAt(const SqliteStatement &row, int firstAmountColumn, int column)
{
    if (column < 0 || row.isNull(firstAmountColumn + column)) {
        return std::nullopt;
    }
    return row.int64At(firstAmountColumn + column);
}

void addWholeHours(SqliteConnection &connection, const ProductAmountColumns &amounts, RecentTotals &recent)
{
    enum Column { hourStart, isProductId, product, count, grams, firstAmount };
    SqliteStatement statement = connection.prepare(
        "SELECT \"bucket\", typeof(\"product\") = 'integer', \"product\", \"weighings\", \"net_grams\", \"amount_per_kg\", "
        "\"amount_per_tonne\", \"amount_per_gram\" FROM \"weighing_totals\" WHERE \"dimension\" = 'hour' AND \"bucket\" >= ?");
    statement.bind(1, recent.earliestHour());
    while (statement.step()) {
        const qint64 seconds = statement.int64At(hourStart);
        if (recent.isCut(seconds)) {
            continue;
        }
        const int column = amounts.of(statement.int64At(isProductId) != 0, statement.int64At(product));
        recent.add({seconds, statement.int64At(count), statement.int64At(grams), amountAt(statement, firstAmount, column)});
    }
}

// The completed weighings of the hours cut by a period's or a day's start, each at its own
// second, with the very values the triggers add (stored dates read as whole seconds, as the
// triggers bucket them; dates stored as text or blob sort after every number in the index).
void addCutHours(SqliteConnection &connection, const ProductAmountColumns &amounts, RecentTotals &recent)
{
    enum Column { seconds, group, farmerKey, productKey, hourStart, grams, millionths, refracted, firstAmount, isProductId = firstAmount + 3 };
    const std::string sql =
        "SELECT CAST(\"w\".\"weighing_date2\" AS INTEGER), " + WeighingTotalsTable::contributionColumns("\"w\".")
        + ", typeof(\"w\".\"product_id\") = 'integer' FROM \"weighings\" AS \"w\" WHERE ((\"w\".\"weighing_date2\" >= ?1 AND "
          "\"w\".\"weighing_date2\" < ?2) OR \"w\".\"weighing_date2\" >= '') AND +\"w\".\"status\" = 'completed' AND "
          "CAST(\"w\".\"weighing_date2\" AS INTEGER) >= ?1 AND CAST(\"w\".\"weighing_date2\" AS INTEGER) < ?2";
    for (const qint64 cutHour : recent.cutHours()) {
        SqliteStatement statement = connection.prepare(sql);
        statement.bind(1, cutHour);
        statement.bind(2, cutHour + totalsHour);
        while (statement.step()) {
            const int column = amounts.of(statement.int64At(isProductId) != 0, statement.int64At(productKey));
            recent.add({statement.int64At(seconds), 1, statement.int64At(grams), amountAt(statement, firstAmount, column)});
        }
    }
}

} // namespace

WeighingAggregates WeighingAggregator::aggregate(SqliteConnection &connection, const WeighingAggregatesRequest &request)
{
    // One snapshot for all the statements: the figures agree even when another program writes
    // meanwhile.
    const SqliteReadTransaction snapshot(connection);
    WeighingAggregates totals;
    addStatusTotals(connection, totals);
    NamedTotals farmers(connection, "farmers", request.unnamedKey);
    farmers.addTotals(connection, "producer");
    NamedTotals products(connection, "products", request.unnamedKey);
    products.addTotals(connection, "product");
    totals.farmers = farmers.entries();
    totals.products = products.entries();

    const ProductAmountColumns amounts(connection, request.scaleOfUnit);
    RecentTotals recent(request, totals);
    addWholeHours(connection, amounts, recent);
    addCutHours(connection, amounts, recent);
    return totals;
}

qint64 WeighingAggregator::pendingCount(SqliteConnection &connection)
{
    return connection.integerOf("SELECT (SELECT COUNT(*) FROM \"weighings\" WHERE \"status\" < 'cancelled')"
                                " + (SELECT COUNT(*) FROM \"weighings\" WHERE \"status\" > 'cancelled' AND \"status\" < 'completed')"
                                " + (SELECT COUNT(*) FROM \"weighings\" WHERE \"status\" > 'completed')");
}
