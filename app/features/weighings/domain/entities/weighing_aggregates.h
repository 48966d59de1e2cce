#pragma once

#include "core/utils/amount_scale.h"

#include <QList>
#include <QString>

#include <optional>

// What the statistics ask of the weighings: where the three periods start, as whole seconds
// since the epoch, and the name under which weighings without a producer or product name count.
struct WeighingAggregatesRequest {
    qint64 todayStart = 0;
    qint64 weekStart = 0;
    qint64 monthStart = 0;
    QString unnamedKey;
    // Amounts payable: the scale of a product's unit text, none for a unit that gives no amount
    // (no amounts at all without it). The trend: the starts of its days in ascending order, the
    // last one ending the last day.
    std::optional<AmountScale> (*scaleOfUnit)(const QString &unit) = nullptr;
    QList<qint64> dayStarts;
};

// Weights are whole grams and refractions whole millionths of a percent (ExactUnits): the sums do
// not depend on the order in which the weighings are added.
struct NamedWeighingTotal {
    QString name;
    qint64 netGrams = 0;
    qint64 count = 0;
    bool operator==(const NamedWeighingTotal &) const = default;
};

struct PeriodWeighingTotal {
    qint64 netGrams = 0;
    qint64 count = 0;
    // Amount payable: the sum of the amounts, in whole FCFA, of those that have one.
    qint64 amount = 0;
    bool operator==(const PeriodWeighingTotal &) const = default;
};

// Totals of the completed weighings (by the second weighing's date for the periods) and the number
// of weighings in each status. The named totals come in no particular order.
struct WeighingAggregates {
    qint64 completedCount = 0;
    qint64 pendingCount = 0;
    qint64 cancelledCount = 0;
    qint64 totalGrams = 0;
    PeriodWeighingTotal today;
    PeriodWeighingTotal week;
    PeriodWeighingTotal month;
    QList<NamedWeighingTotal> products;
    QList<NamedWeighingTotal> farmers;
    // Over the refractions above 0.
    qint64 refractionMillionths = 0;
    qint64 refractionCount = 0;
    // The trend: one total per day of WeighingAggregatesRequest::dayStarts.
    QList<PeriodWeighingTotal> days;
    bool operator==(const WeighingAggregates &) const = default;
};
