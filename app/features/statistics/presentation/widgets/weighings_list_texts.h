#pragma once

#include "features/weighings/domain/entities/weighing_entity.h"

#include <QColor>
#include <QString>

#include <optional>

// The texts and colours of the weighings list: dates "dd/MM/yyyy HH:mm", weights with one
// decimal and " kg", "-" for what is missing.
namespace WeighingsListTexts {
QString missing();
QString orDash(const std::optional<QString> &text);
QString kilograms(double weight);
QString referenceDate(const WeighingEntity &weighing);
// "Poids net" for a completed weighing, "1ere pesee" for any other.
QString weightLabel(const WeighingEntity &weighing);
// The net weight of a completed weighing, the first weight of any other.
QString weight(const WeighingEntity &weighing);
QString statusLabel(WeighingStatus status);
// Orange in progress, green completed, red cancelled.
QColor statusColor(WeighingStatus status);
} // namespace WeighingsListTexts
