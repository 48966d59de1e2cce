#pragma once

#include <optional>

// The net weight of a weighing and what is left of it after refraction. The heavier weighing is
// the gross and the lighter the tare, whichever came first; a refraction that is absent or not
// above 0 gives no refracted weight. Nothing is rounded.
struct NetWeights {
    double netWeight = 0.0;
    std::optional<double> refractedWeight;

    static NetWeights of(double weight1, double weight2, std::optional<double> refraction);

    bool operator==(const NetWeights &) const = default;
};
