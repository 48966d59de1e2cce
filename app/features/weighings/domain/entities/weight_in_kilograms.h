#pragma once

#include <QString>

// A scale reading brought to kilograms, the unit every weighing is stored in. The unit is the
// reading's own word: "g", "lb" and "oz" are converted; "kg", and any unit the parser does not
// know, are taken as kilograms.
namespace WeightInKilograms {
double of(double value, const QString &unit);
} // namespace WeightInKilograms
