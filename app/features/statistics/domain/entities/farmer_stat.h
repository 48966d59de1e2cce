#pragma once

#include <QString>

// A producer's share of the completed weighings: their net weight (kg) and their number.
struct FarmerStat {
    QString name;
    double totalWeight = 0.0;
    qint64 count = 0;

    bool operator==(const FarmerStat &) const = default;
};
