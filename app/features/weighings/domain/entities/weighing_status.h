#pragma once

#include <QString>

// Where a weighing is in its life: created with its first weight, completed with its second.
// Nothing cancels a weighing yet; the status is only read and shown.
enum class WeighingStatus { inProgress, completed, cancelled };

namespace WeighingStatuses {
// The text stored in the status column.
QString toText(WeighingStatus status);
// Any text other than "completed" and "cancelled", including "pending" and "", reads as in progress.
WeighingStatus fromString(const QString &text);
// "En cours", "Terminee", "Annulee".
QString label(WeighingStatus status);
} // namespace WeighingStatuses
