#pragma once

#include "core/database/weighing_with_names.h"

#include <QList>

// What the home page's day summary reads: the first pending weighings (status neither "completed"
// nor "cancelled"), every weighing completed at or after the start of the day and the latest
// completed ones, each once, in ascending row id; and the number of every pending weighing.
struct DaySummaryRows {
    QList<WeighingWithNames> rows;
    qint64 pendingCount = 0;

    bool operator==(const DaySummaryRows &) const = default;
};
