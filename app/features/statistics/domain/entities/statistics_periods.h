#pragma once

#include <QDateTime>

// Where the statistics' periods start, in local time: today at 00:00, the Monday of this week at
// 00:00 and the first day of this month at 00:00. A weighing belongs to a period when its second
// weighing is at or after the start, later than now included.
struct StatisticsPeriods {
    QDateTime todayStart;
    QDateTime weekStart;
    QDateTime monthStart;

    static StatisticsPeriods at(const QDateTime &now);
};
