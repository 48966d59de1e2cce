#include "features/statistics/domain/usecases/get_statistics_use_case.h"

#include "features/statistics/domain/entities/statistics_periods.h"
#include "features/statistics/domain/entities/trend_days.h"
#include "features/weighings/domain/entities/amount_payable.h"

#include <QHash>

#include <algorithm>

namespace {

// A name that is absent or empty (the producer or product row is gone) counts as unnamed.
QString keyOf(const std::optional<QString> &name)
{
    return name && !name->isEmpty() ? *name : QString::fromLatin1(GetStatisticsUseCase::unnamed);
}

double netOf(const WeighingEntity &weighing)
{
    return weighing.netWeight.value_or(0.0);
}

double sumNetWeight(const QList<WeighingEntity> &weighings)
{
    double sum = 0.0;
    for (const WeighingEntity &weighing : weighings) {
        sum += netOf(weighing);
    }
    return sum;
}

QList<WeighingEntity> completedSince(const QList<WeighingEntity> &completed, const QDateTime &start)
{
    QList<WeighingEntity> inPeriod;
    for (const WeighingEntity &weighing : completed) {
        if (weighing.weighingDate2 && *weighing.weighingDate2 >= start) {
            inPeriod.append(weighing);
        }
    }
    return inPeriod;
}

// Entries per key in the order of their first weighing.
template<typename Stat>
QList<Stat> totalsBy(const QList<WeighingEntity> &completed, std::optional<QString> WeighingEntity::*name)
{
    QList<Stat> entries;
    QHash<QString, qsizetype> indexOf;
    for (const WeighingEntity &weighing : completed) {
        const QString key = keyOf(weighing.*name);
        auto found = indexOf.find(key);
        if (found == indexOf.end()) {
            found = indexOf.insert(key, entries.size());
            entries.append(Stat{key, 0.0, 0});
        }
        entries[found.value()] = entries[found.value()].adding(netOf(weighing));
    }
    return entries;
}

// Largest totals first; equal totals keep the order of their first weighing.
template<typename Stat>
QList<Stat> topOf(QList<Stat> entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Stat &a, const Stat &b) { return a.totalWeight > b.totalWeight; });
    return entries.mid(0, GetStatisticsUseCase::topCount);
}

template<typename Stat>
QList<Stat> statsOf(const QList<NamedWeighingTotal> &totals)
{
    QList<Stat> entries;
    entries.reserve(totals.size());
    for (const NamedWeighingTotal &total : totals) {
        entries.append(Stat{total.name, total.totalWeight, total.count});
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

// The completed weighings of each trend day, by their second weighing date, in their order.
QList<DailyTotal> dailyTotals(const QList<WeighingEntity> &completed, const TrendDays &trend)
{
    QList<DailyTotal> days;
    for (const QDate &day : trend.days) {
        days.append(DailyTotal{day, 0.0, 0});
    }
    for (const WeighingEntity &weighing : completed) {
        if (!weighing.weighingDate2 || *weighing.weighingDate2 < trend.starts.front() || *weighing.weighingDate2 >= trend.starts.back()) {
            continue;
        }
        const auto next = std::upper_bound(trend.starts.begin(), trend.starts.end(), *weighing.weighingDate2);
        DailyTotal &day = days[next - trend.starts.begin() - 1];
        day.netWeight += netOf(weighing);
        ++day.count;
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
    const QDateTime now = _clock->now();
    const WeighingAggregatesRequest request = _requestAt(now);
    const Result<WeighingAggregates> totals = co_await _repository->getWeighingAggregates(request);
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
    request.unnamedKey = QString::fromLatin1(unnamed);
    // Amounts payable and the trend.
    request.scaleOfUnit = &AmountPayable::scaleOfUnit;
    for (const QDateTime &start : TrendDays::endingAt(now).starts) {
        request.dayStarts.append(start.toSecsSinceEpoch());
    }
    return request;
}

StatisticsEntity GetStatisticsUseCase::_fromAggregates(const WeighingAggregates &totals, const QDateTime &now)
{
    StatisticsEntity statistics;
    statistics.todayWeight = totals.today.weight;
    statistics.todayCount = totals.today.count;
    statistics.weekWeight = totals.week.weight;
    statistics.weekCount = totals.week.count;
    statistics.monthWeight = totals.month.weight;
    statistics.monthCount = totals.month.count;
    statistics.totalWeight = totals.totalWeight;
    statistics.completedCount = totals.completedCount;
    statistics.pendingCount = totals.pendingCount;
    statistics.cancelledCount = totals.cancelledCount;
    statistics.topProducts = topOf(statsOf<ProductStat>(totals.products));
    statistics.topFarmers = topOf(statsOf<FarmerStat>(totals.farmers));
    if (totals.refractionCount > 0) {
        statistics.averageRefraction = totals.refractionSum / double(totals.refractionCount);
    }
    // Amounts payable and the trend.
    statistics.todayAmount = totals.today.amount;
    statistics.weekAmount = totals.week.amount;
    statistics.monthAmount = totals.month.amount;
    const TrendDays trend = TrendDays::endingAt(now);
    for (qsizetype i = 0; i < trend.days.size(); ++i) {
        const PeriodWeighingTotal day = i < totals.days.size() ? totals.days[i] : PeriodWeighingTotal{};
        statistics.lastDays.append(DailyTotal{trend.days[i], day.weight, day.count});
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
    const QList<WeighingEntity> today = completedSince(completed, periods.todayStart);
    const QList<WeighingEntity> week = completedSince(completed, periods.weekStart);
    const QList<WeighingEntity> month = completedSince(completed, periods.monthStart);

    StatisticsEntity statistics;
    statistics.todayWeight = sumNetWeight(today);
    statistics.todayCount = today.size();
    statistics.weekWeight = sumNetWeight(week);
    statistics.weekCount = week.size();
    statistics.monthWeight = sumNetWeight(month);
    statistics.monthCount = month.size();
    statistics.totalWeight = sumNetWeight(completed);
    statistics.completedCount = completed.size();
    statistics.pendingCount = pending.size();
    statistics.cancelledCount = cancelled.size();
    statistics.topProducts = topOf(totalsBy<ProductStat>(completed, &WeighingEntity::productName));
    statistics.topFarmers = topOf(totalsBy<FarmerStat>(completed, &WeighingEntity::farmerName));

    double refractionSum = 0.0;
    int refracted = 0;
    for (const WeighingEntity &weighing : completed) {
        if (weighing.refraction && *weighing.refraction > 0) {
            refractionSum += *weighing.refraction;
            ++refracted;
        }
    }
    if (refracted > 0) {
        statistics.averageRefraction = refractionSum / refracted;
    }
    // Amounts payable and the trend.
    statistics.todayAmount = sumAmounts(today);
    statistics.weekAmount = sumAmounts(week);
    statistics.monthAmount = sumAmounts(month);
    statistics.lastDays = dailyTotals(completed, TrendDays::endingAt(now));
    return statistics;
}
