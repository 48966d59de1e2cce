/*
 * Steps back by calendar days, not by 24 hours, so midnights stay right across clock changes; 30
 * days yield 31 starts.
 */
#include "features/statistics/domain/entities/trend_days.h"

TrendDays TrendDays::endingAt(const QDateTime &now)
{
    const QDate today = now.toLocalTime().date();
    TrendDays trend;
    for (int back = dayCount - 1; back >= 0; --back) {
        const QDate day = today.addDays(-back);
        trend.days.append(day);
        trend.starts.append(day.startOfDay(Qt::LocalTime));
    }
    trend.starts.append(today.addDays(1).startOfDay(Qt::LocalTime));
    return trend;
}
