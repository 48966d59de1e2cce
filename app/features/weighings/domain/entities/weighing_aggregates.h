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

struct NamedWeighingTotal {
    QString name;
    double totalWeight = 0.0;
    qint64 count = 0;
    bool operator==(const NamedWeighingTotal &) const = default;
};

struct PeriodWeighingTotal {
    double weight = 0.0;
    qint64 count = 0;
    // Amount payable: the sum of the amounts, in whole FCFA, of those that have one.
    qint64 amount = 0;
    bool operator==(const PeriodWeighingTotal &) const = default;
};

// Totals of the completed weighings (by the second weighing's date for the periods) and the number
// of weighings in each status. Every sum adds the net weights one by one in ascending row id, so
// it is the very number a loop over the list of every weighing gives. The named totals come in
// the order of their first weighing.
struct WeighingAggregates {
    qint64 completedCount = 0;
    qint64 pendingCount = 0;
    qint64 cancelledCount = 0;
    double totalWeight = 0.0;
    PeriodWeighingTotal today;
    PeriodWeighingTotal week;
    PeriodWeighingTotal month;
    QList<NamedWeighingTotal> products;
    QList<NamedWeighingTotal> farmers;
    double refractionSum = 0.0;
    qint64 refractionCount = 0;
    // The trend: one total per day of WeighingAggregatesRequest::dayStarts.
    QList<PeriodWeighingTotal> days;
    bool operator==(const WeighingAggregates &) const = default;
};
