#pragma once

#include <QString>

// A product's share of the completed weighings: their net weight (kg) and their number.
struct ProductStat {
    QString name;
    double totalWeight = 0.0;
    qint64 count = 0;

    bool operator==(const ProductStat &) const = default;
};
