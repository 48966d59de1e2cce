/*
 * Derives both weights from the two weighings: 4000 and 12000 give 8000 net, and 5 percent
 * refraction leaves 7600.
 */
#include "features/weighings/domain/entities/net_weights.h"

#include <cmath>

NetWeights NetWeights::of(double weight1, double weight2, std::optional<double> refraction)
{
    NetWeights weights;
    weights.netWeight = std::abs(weight1 - weight2);
    if (refraction && *refraction > 0) {
        weights.refractedWeight = weights.netWeight * (1 - *refraction / 100);
    }
    return weights;
}
