#pragma once

#include "core/database/weighing_with_names.h"

#include <QList>

// What the home page's day summary reads: the first pending weighings (status neither "completed"
// nor "cancelled"), every weighing completed at or after the start of the day and the latest
// completed ones, each once, in ascending row id; and the number of every pending weighing.
struct DaySummaryRows {
    // A pending weighing's condition, word for word as the partial index "weighings_pending" has
    // it, so that SQLite reads that index: any status text but "cancelled" and "completed".
    static constexpr const char *pendingCondition = "\"status\" NOT IN ('cancelled', 'completed')";

    QList<WeighingWithNames> rows;
    qint64 pendingCount = 0;

    bool operator==(const DaySummaryRows &) const = default;
};
