#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>

// The days of the dashboard's trend: the last 30 local days, today included, oldest first, and
// where each starts (its first moment in local time; a day with a change of clocks is 23 or 25
// hours long), followed by the start of tomorrow, which ends today.
struct TrendDays {
    static constexpr int dayCount = 30;

    QList<QDate> days;
    QList<QDateTime> starts;

    static TrendDays endingAt(const QDateTime &now);
};
