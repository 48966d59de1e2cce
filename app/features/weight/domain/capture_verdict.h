#pragma once

#include "features/serial_port_settings/domain/entities/capture_settings_entity.h"
#include "features/weight/domain/weight_data.h"

#include <QString>

// Whether the reading shown may be captured as a weighing's weight under the station's rule, and
// if not, what to tell the operator.
struct CaptureVerdict {
    static inline const QString notPositiveMessage = QStringLiteral("Poids nul ou negatif");
    static inline const QString unstableMessage = QStringLiteral("Poids instable");

    bool allowed = false;
    // Empty when there is nothing to capture (no live reading, or a reading without a weight):
    // the panel already says why.
    QString refusal;

    bool operator==(const CaptureVerdict &) const = default;

    static CaptureVerdict nothingToCapture() { return {}; }
    // `stable` is the reading's stability as the rule judges it (the indicator's marker, or the
    // weight at rest over the window).
    static CaptureVerdict of(const CaptureSettingsEntity &settings, const WeightData &reading, bool stable);
};
