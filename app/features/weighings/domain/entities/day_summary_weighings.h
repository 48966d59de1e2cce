#pragma once

#include "features/weighings/domain/entities/weighing_entity.h"

#include <QList>

// What the home page's day summary reads: the first pending weighings, every weighing completed
// since the start of the day and the latest completed ones, in ascending row id; and the number
// of every pending weighing, most of which the list leaves out.
struct DaySummaryWeighings {
    QList<WeighingEntity> weighings;
    int pendingCount = 0;

    bool operator==(const DaySummaryWeighings &) const = default;
};
