#include "features/statistics/domain/entities/statistics_periods.h"

#include <QDate>
#include <QTime>

namespace {

// Midnight of the day; on a day whose midnight a change of clocks skips, the first moment of it.
QDateTime startOf(const QDate &day)
{
    return day.startOfDay(Qt::LocalTime);
}

} // namespace

StatisticsPeriods StatisticsPeriods::at(const QDateTime &now)
{
    const QDate today = now.toLocalTime().date();
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    const QDate firstOfMonth(today.year(), today.month(), 1);
    return {startOf(today), startOf(monday), startOf(firstOfMonth)};
}
