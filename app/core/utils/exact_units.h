#pragma once

#include <QtGlobal>

#include <cmath>
#include <limits>

// The units in which the statistics add weights and refractions up: whole grams and whole
// millionths of a percent. Sums of whole numbers do not depend on the order of the additions, so
// the totals the database keeps as weighings are written (and changed, and removed) are exactly
// those of a loop over the list. Each value is rounded once, halves away from zero; a weight with
// at most three decimals is kept exactly, and the reported total is the nearest double to the true
// sum of the grams. The database's triggers compute the very same numbers in SQL
// (WeighingTotalsTable): keep both sides alike.
namespace ExactUnits {

// Beyond 2^53 a double no longer holds every whole number: the value is then taken as it is,
// converted as SQLite's CAST AS INTEGER does (saturating at the ends of the 64-bit range).
inline qint64 wholeOf(double scaled)
{
    constexpr double exactLimit = 9007199254740992.0; // 2^53
    if (std::isnan(scaled)) {
        return 0;
    }
    if (std::abs(scaled) < exactLimit) {
        return qint64(std::round(scaled));
    }
    if (scaled <= double(std::numeric_limits<qint64>::min())) {
        return std::numeric_limits<qint64>::min();
    }
    if (scaled >= double(std::numeric_limits<qint64>::max())) {
        return std::numeric_limits<qint64>::max();
    }
    return qint64(scaled);
}

inline qint64 grams(double kilograms)
{
    return wholeOf(kilograms * 1000.0);
}

inline double kilograms(qint64 grams)
{
    return double(grams) / 1000.0;
}

inline qint64 refractionMillionths(double percent)
{
    return wholeOf(percent * 1000000.0);
}

// The mean refraction in percent, as one division of two whole numbers.
inline double meanPercent(qint64 millionthsSum, qint64 count)
{
    return double(millionthsSum) / (double(count) * 1000000.0);
}

} // namespace ExactUnits
