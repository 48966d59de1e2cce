/*
 * Maps each status to its stored text and its French label, and reads stored text back by
 * comparing it with what toText writes, so both directions share one spelling.
 */
#include "features/weighings/domain/entities/weighing_status.h"

QString WeighingStatuses::toText(WeighingStatus status)
{
    switch (status) {
    case WeighingStatus::completed:
        return QStringLiteral("completed");
    case WeighingStatus::cancelled:
        return QStringLiteral("cancelled");
    case WeighingStatus::inProgress:
        break;
    }
    return QStringLiteral("in_progress");
}

WeighingStatus WeighingStatuses::fromString(const QString &text)
{
    // A new status must be added to this list too, otherwise its stored text would read back as in
    // progress. The comparison is case-sensitive.
    for (WeighingStatus status : {WeighingStatus::inProgress, WeighingStatus::completed, WeighingStatus::cancelled}) {
        if (toText(status) == text) {
            return status;
        }
    }
    return WeighingStatus::inProgress;
}

QString WeighingStatuses::label(WeighingStatus status)
{
    switch (status) {
    case WeighingStatus::completed:
        return QStringLiteral("Terminee");
    case WeighingStatus::cancelled:
        return QStringLiteral("Annulee");
    case WeighingStatus::inProgress:
        break;
    }
    return QStringLiteral("En cours");
}
