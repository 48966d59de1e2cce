/*
 * Converts a reading to kilograms by its unit word, ignoring letter case: 2500 g becomes 2.5, and
 * 100 lb becomes 45.359237. A word that matches no conversion returns the value unchanged.
 */
#include "features/weighings/domain/entities/weight_in_kilograms.h"

namespace {
constexpr double gramsPerKilogram = 1000.0;
constexpr double kilogramsPerPound = 0.45359237;
constexpr double kilogramsPerOunce = 0.028349523125;
} // namespace

double WeightInKilograms::of(double value, const QString &unit)
{
    const QString word = unit.toLower();
    if (word == QLatin1String("g")) {
        return value / gramsPerKilogram;
    }
    if (word == QLatin1String("lb") || word == QLatin1String("lbs")) {
        return value * kilogramsPerPound;
    }
    if (word == QLatin1String("oz")) {
        return value * kilogramsPerOunce;
    }
    return value;
}
