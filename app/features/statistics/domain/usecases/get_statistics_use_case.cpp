/*
 * Produces the dashboard's figures in two ways. call() reads the clock, asks the repository for
 * totals already summed by period, day and name, and _fromAggregates turns them into the entity;
 * _calculateStatistics derives the same fields from a list of weighings. Both keep weights in
 * whole grams until the last step and both rank names through topOf, so a change to a rule on one
 * side has to be made on the other too.
 */
#include "features/statistics/domain/usecases/get_statistics_use_case.h"

#include "features/statistics/domain/entities/statistics_periods.h"
#include "features/statistics/domain/entities/trend_days.h"
#include "core/utils/exact_units.h"
#include "features/weighings/domain/entities/amount_payable.h"

#include <QHash>

#include <algorithm>

namespace {

// A name that is absent or empty (the producer or product row is gone) counts as unnamed.
QString keyOf(const std::optional<QString> &name)
{
    return name && !name->isEmpty() ? *name : QString::fromLatin1(GetStatisticsUseCase::unnamed);
}

// Weights add up in whole grams, a missing net weight counting 0 (ExactUnits).
qint64 gramsOf(const WeighingEntity &weighing)
{
    return ExactUnits::grams(weighing.netWeight.value_or(0.0));
}

// Whole numbers add up exactly and in any order: 0.1 kg and 0.2 kg are 100 + 200 = 300 g, shown as
// 0.3 kg, where adding the doubles would give slightly more than 0.3.
qint64 sumGrams(const QList<WeighingEntity> &weighings)
{
    qint64 sum = 0;
    for (const WeighingEntity &weighing : weighings) {
        sum += gramsOf(weighing);
    }
    return sum;
}

QList<WeighingEntity> completedSince(const QList<WeighingEntity> &completed, const QDateTime &start)
{
    QList<WeighingEntity> inPeriod;
    for (const WeighingEntity &weighing : completed) {
        // A completed weighing without a second date falls in no period, though it still counts in
        // the overall total. The start itself is included, and there is no upper limit.
        if (weighing.weighingDate2 && *weighing.weighingDate2 >= start) {
            inPeriod.append(weighing);
        }
    }
    return inPeriod;
}

// Entries per key in the order of their first weighing.
QList<NamedWeighingTotal> totalsBy(const QList<WeighingEntity> &completed, std::optional<QString> WeighingEntity::*name)
{
    QList<NamedWeighingTotal> entries;
    // Maps each name to a position in entries and not to an address, because appending can move
    // the elements.
    QHash<QString, qsizetype> indexOf;
    for (const WeighingEntity &weighing : completed) {
        const QString key = keyOf(weighing.*name);
        auto found = indexOf.find(key);
        if (found == indexOf.end()) {
            found = indexOf.insert(key, entries.size());
            entries.append(NamedWeighingTotal{key, 0, 0});
        }
        // The reference is taken after the append, which could otherwise leave it pointing to
        // moved storage.
        NamedWeighingTotal &entry = entries[found.value()];
        entry.netGrams += gramsOf(weighing);
        ++entry.count;
    }
    return entries;
}

// Largest totals first, equal totals by name (their order is not defined, and the database's
// totals do not know which came first), then the first five.
template<typename Stat>
QList<Stat> topOf(QList<NamedWeighingTotal> totals)
{
    // Sorts the function's own copy. Totals of 500 g for B, 500 g for A and 900 g for C come out
    // as C, A, B.
    std::sort(totals.begin(), totals.end(), [](const NamedWeighingTotal &a, const NamedWeighingTotal &b) {
        return a.netGrams != b.netGrams ? a.netGrams > b.netGrams : a.name < b.name;
    });
    QList<Stat> entries;
    // With fewer names than topCount, mid returns those there are.
    for (const NamedWeighingTotal &total : totals.mid(0, GetStatisticsUseCase::topCount)) {
        entries.append(Stat{total.name, ExactUnits::kilograms(total.netGrams), total.count});
    }
    return entries;
}

// The amounts payable of the weighings that have one, each rounded to the whole FCFA.
qint64 sumAmounts(const QList<WeighingEntity> &weighings)
{
    qint64 sum = 0;
    for (const WeighingEntity &weighing : weighings) {
        if (const std::optional<qint64> amount = AmountPayable::of(weighing)) {
            sum = AmountScale::sum(sum, *amount);
        }
    }
    return sum;
}

// The completed weighings of each trend day, by their second weighing date.
QList<DailyTotal> dailyTotals(const QList<WeighingEntity> &completed, const TrendDays &trend)
{
    QList<qint64> grams(trend.days.size(), 0);
    QList<qint64> counts(trend.days.size(), 0);
    for (const WeighingEntity &weighing : completed) {
        // Unlike the periods, the trend has an end: a weighing dated tomorrow counts in today's
        // total but in no trend day. This test also keeps the index computed below within the list
        // of days.
        if (!weighing.weighingDate2 || *weighing.weighingDate2 < trend.starts.front() || *weighing.weighingDate2 >= trend.starts.back()) {
            continue;
        }
        // Finds the first start later than the weighing; the day before it is the right one. A
        // weighing exactly at starts[5] finds position 6 and belongs to day 5.
        const auto next = std::upper_bound(trend.starts.begin(), trend.starts.end(), *weighing.weighingDate2);
        const qsizetype day = next - trend.starts.begin() - 1;
        grams[day] += gramsOf(weighing);
        ++counts[day];
    }
    QList<DailyTotal> days;
    for (qsizetype i = 0; i < trend.days.size(); ++i) {
        days.append(DailyTotal{trend.days[i], ExactUnits::kilograms(grams[i]), counts[i]});
    }
    return days;
}

} // namespace

GetStatisticsUseCase::GetStatisticsUseCase(std::shared_ptr<IWeighingRepository> repository, std::shared_ptr<Clock> clock)
    : _repository(std::move(repository)), _clock(std::move(clock))
{
}

QCoro::Task<Result<StatisticsEntity>> GetStatisticsUseCase::call()
{
    // Read once and used for both the request and the conversion. If midnight passed while the
    // repository was working, a second reading would shift the days against the totals received.
    const QDateTime now = _clock->now();
    const WeighingAggregatesRequest request = _requestAt(now);
    const Result<WeighingAggregates> totals = co_await _repository->getWeighingAggregates(request);
    // A failure of the repository is handed on unchanged; only a success is converted.
    co_return totals.fold([](const Failure &failure) { return Result<StatisticsEntity>(failure); },
                          [&now](const WeighingAggregates &value) { return Result<StatisticsEntity>(_fromAggregates(value, now)); });
}

WeighingAggregatesRequest GetStatisticsUseCase::_requestAt(const QDateTime &now)
{
    const StatisticsPeriods periods = StatisticsPeriods::at(now);
    WeighingAggregatesRequest request;
    request.todayStart = periods.todayStart.toSecsSinceEpoch();
    request.weekStart = periods.weekStart.toSecsSinceEpoch();
    request.monthStart = periods.monthStart.toSecsSinceEpoch();
    // The same text that keyOf uses, so weighings without a name are grouped under one label in
    // both ways of calculating.
    request.unnamedKey = QString::fromLatin1(unnamed);
    // Amounts payable and the trend.
    request.scaleOfUnit = &AmountPayable::scaleOfUnit;
    // Sends 31 starts for 30 days: each day ends where the next begins, and the start of tomorrow
    // closes today.
    for (const QDateTime &start : TrendDays::endingAt(now).starts) {
        request.dayStarts.append(start.toSecsSinceEpoch());
    }
    return request;
}

// Must get the same moment as _requestAt, because the days are matched to their totals by position
// alone.
StatisticsEntity GetStatisticsUseCase::_fromAggregates(const WeighingAggregates &totals, const QDateTime &now)
{
    StatisticsEntity statistics;
    statistics.todayWeight = ExactUnits::kilograms(totals.today.netGrams);
    statistics.todayCount = totals.today.count;
    statistics.weekWeight = ExactUnits::kilograms(totals.week.netGrams);
    statistics.weekCount = totals.week.count;
    statistics.monthWeight = ExactUnits::kilograms(totals.month.netGrams);
    statistics.monthCount = totals.month.count;
    statistics.totalWeight = ExactUnits::kilograms(totals.totalGrams);
    statistics.completedCount = totals.completedCount;
    statistics.pendingCount = totals.pendingCount;
    statistics.cancelledCount = totals.cancelledCount;
    statistics.topProducts = topOf<ProductStat>(totals.products);
    statistics.topFarmers = topOf<FarmerStat>(totals.farmers);
    // Without any refraction the average stays absent, which keeps it apart from a mean of 0 and
    // avoids dividing by zero.
    if (totals.refractionCount > 0) {
        statistics.averageRefraction = ExactUnits::meanPercent(totals.refractionMillionths, totals.refractionCount);
    }
    // Amounts payable and the trend.
    statistics.todayAmount = totals.today.amount;
    statistics.weekAmount = totals.week.amount;
    statistics.monthAmount = totals.month.amount;
    const TrendDays trend = TrendDays::endingAt(now);
    for (qsizetype i = 0; i < trend.days.size(); ++i) {
        // Days missing at the end of the answer count as zero, so the trend has its 30 entries
        // whatever the length of the list received.
        const PeriodWeighingTotal day = i < totals.days.size() ? totals.days[i] : PeriodWeighingTotal{};
        statistics.lastDays.append(DailyTotal{trend.days[i], ExactUnits::kilograms(day.netGrams), day.count});
    }
    return statistics;
}

StatisticsEntity GetStatisticsUseCase::_calculateStatistics(const QList<WeighingEntity> &weighings, const QDateTime &now)
{
    const StatisticsPeriods periods = StatisticsPeriods::at(now);
    QList<WeighingEntity> completed;
    QList<WeighingEntity> pending;
    QList<WeighingEntity> cancelled;
    for (const WeighingEntity &weighing : weighings) {
        switch (weighing.status) {
        case WeighingStatus::completed: completed.append(weighing); break;
        case WeighingStatus::inProgress: pending.append(weighing); break;
        case WeighingStatus::cancelled: cancelled.append(weighing); break;
        }
    }
    // Each period is filtered from all completed weighings and not from a longer period, because
    // the week can begin before the month: on Wednesday the 2nd, its Monday lies in the previous
    // month.
    const QList<WeighingEntity> today = completedSince(completed, periods.todayStart);
    const QList<WeighingEntity> week = completedSince(completed, periods.weekStart);
    const QList<WeighingEntity> month = completedSince(completed, periods.monthStart);

    StatisticsEntity statistics;
    statistics.todayWeight = ExactUnits::kilograms(sumGrams(today));
    statistics.todayCount = today.size();
    statistics.weekWeight = ExactUnits::kilograms(sumGrams(week));
    statistics.weekCount = week.size();
    statistics.monthWeight = ExactUnits::kilograms(sumGrams(month));
    statistics.monthCount = month.size();
    statistics.totalWeight = ExactUnits::kilograms(sumGrams(completed));
    statistics.completedCount = completed.size();
    statistics.pendingCount = pending.size();
    statistics.cancelledCount = cancelled.size();
    statistics.topProducts = topOf<ProductStat>(totalsBy(completed, &WeighingEntity::productName));
    statistics.topFarmers = topOf<FarmerStat>(totalsBy(completed, &WeighingEntity::farmerName));

    // Refractions add up in whole millionths of a percent.
    qint64 refractionMillionths = 0;
    qint64 refracted = 0;
    for (const WeighingEntity &weighing : completed) {
        // A refraction of 0 counts as none and does not lower the mean: 2, 4 and 0 percent give 3,
        // not 2.
        if (weighing.refraction && *weighing.refraction > 0) {
            refractionMillionths += ExactUnits::refractionMillionths(*weighing.refraction);
            ++refracted;
        }
    }
    if (refracted > 0) {
        statistics.averageRefraction = ExactUnits::meanPercent(refractionMillionths, refracted);
    }
    // Amounts payable and the trend.
    statistics.todayAmount = sumAmounts(today);
    statistics.weekAmount = sumAmounts(week);
    statistics.monthAmount = sumAmounts(month);
    statistics.lastDays = dailyTotals(completed, TrendDays::endingAt(now));
    return statistics;
}
