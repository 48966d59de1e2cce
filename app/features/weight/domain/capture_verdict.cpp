/*
 * Tests a reading for a weight, then for a value above zero, then for stability when required; the
 * first failing test decides the refusal.
 */
#include "features/weight/domain/capture_verdict.h"

CaptureVerdict CaptureVerdict::of(const CaptureSettingsEntity &settings, const WeightData &reading, bool stable)
{
    const std::optional<double> kilograms = reading.kilograms();
    if (!kilograms) {
        return nothingToCapture();
    }
    if (*kilograms <= 0) {
        return {false, notPositiveMessage};
    }
    if (settings.requiresStableReading() && !stable) {
        return {false, unstableMessage};
    }
    return {true, {}};
}
