#pragma once

#include "features/weighings/domain/entities/weighing_entity.h"

#include <QList>

// The figures at the top of both exported documents: how many weighings of each status, and the
// net weight of the completed ones (a missing net weight counts 0).
struct WeighingsExportSummary {
    qsizetype total = 0;
    qsizetype completed = 0;
    qsizetype inProgress = 0;
    qsizetype cancelled = 0;
    double totalNetWeight = 0.0;
    // Amount payable: the sum of the completed weighings' amounts, in whole FCFA.
    qint64 totalAmount = 0;

    static WeighingsExportSummary of(const QList<WeighingEntity> &weighings);

    bool operator==(const WeighingsExportSummary &) const = default;
};
