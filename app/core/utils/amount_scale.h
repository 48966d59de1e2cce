#pragma once

#include <QtGlobal>

#include <cmath>
#include <limits>
#include <optional>

// How a price per unit of sale becomes an amount for a weight in kilograms: the weight times the
// price, then times `multiplier` and divided by `divisor` (a price per tonne divides by 1000, a
// price per gram multiplies by 1000). The amount is rounded to the whole FCFA, halves away from
// zero. Kept apart from the unit texts so that the database's totals and the definition over the
// list compute every amount with the very same operations.
struct AmountScale {
    double multiplier = 1.0;
    double divisor = 1.0;

    // None when the result is not a finite number that a whole count of FCFA can hold exactly.
    std::optional<qint64> wholeFcfa(double weight, double price) const
    {
        const double rounded = std::round(weight * price * multiplier / divisor);
        constexpr double exactLimit = 9007199254740992.0; // 2^53
        if (!std::isfinite(rounded) || std::abs(rounded) >= exactLimit) {
            return std::nullopt;
        }
        return qint64(rounded);
    }

    // A total of amounts; it stops at the largest count of FCFA rather than wrapping round.
    static qint64 sum(qint64 total, qint64 amount)
    {
        qint64 result = 0;
        if (__builtin_add_overflow(total, amount, &result)) {
            return amount > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
        }
        return result;
    }

    bool operator==(const AmountScale &) const = default;
};
