#pragma once

#include "features/weighings/domain/entities/weighing_entity.h"

#include <QDateTime>
#include <QList>

// The day's work at the station, as the home page shows it.
struct DaySummary {
    // The (at most) 5 first weighings in progress: latest first weighing first, those without that
    // date last.
    QList<WeighingEntity> pendingWeighings;
    // Every weighing in progress, listed or not.
    int pendingCount = 0;
    // The (at most) 5 completed weighings with the latest second weighing date, without a date last.
    QList<WeighingEntity> recentWeighings;
    // Weighings completed today: second weighing at or after today 00:00 local time (later counts).
    int todayCount = 0;
    // Sum of their net weights, a missing one counting 0, added in the order of the given list.
    double todayNetWeight = 0.0;
    // Distinct product names among them, compared exactly; a weighing without a name (none, or the
    // empty text a vanished product reads as) is not counted.
    int todayProductCount = 0;

    bool operator==(const DaySummary &) const = default;
};

// The rules of the day's summary on a list of weighings in memory, in ascending row id. They
// define what any faster reading must give. Among equal dates the list's order is kept.
namespace DaySummaryRules {

// Today 00:00 local time, for the moment `now`.
QDateTime startOfDay(const QDateTime &now);

DaySummary summarise(QList<WeighingEntity> weighings, const QDateTime &now);

// How many pending and recent weighings the summary lists.
inline constexpr int recentCount = 5;

} // namespace DaySummaryRules
