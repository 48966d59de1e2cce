#pragma once

#include <QStringList>

// Every stored weighing counted, and the distinct non-empty names of their producers and
// products, sorted by character code (letter case counts).
struct WeighingsOverview {
    qint64 weighingCount = 0;
    QStringList farmerNames;
    QStringList productNames;

    bool operator==(const WeighingsOverview &) const = default;
};
