#pragma once

#include <QString>

// A product's share of the completed weighings: their net weight (kg) and their number.
struct ProductStat {
    QString name;
    double totalWeight = 0.0;
    qint64 count = 0;

    // The entry with one more weighing of this net weight.
    ProductStat adding(double netWeight) const { return {name, totalWeight + netWeight, count + 1}; }
    bool operator==(const ProductStat &) const = default;
};
