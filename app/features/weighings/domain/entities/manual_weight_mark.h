#pragma once

#include "features/weighings/domain/entities/weighing_entity.h"

#include <QString>

// How a weight typed by an administrator is marked wherever it is shown.
namespace ManualWeightMark {

inline const QString mark = QStringLiteral("(manuel)");
inline const QString footnote = QStringLiteral("(manuel) : poids saisi a la main par un administrateur");

// The net weight follows from both weights, so it is manual when either is.
inline bool netWeightIsManual(const WeighingEntity &weighing)
{
    return weighing.weight1Manual || weighing.weight2Manual;
}

// " (manuel)" after a manual weight, nothing after a captured one.
inline QString suffix(bool manual)
{
    return manual ? QStringLiteral(" ") + mark : QString();
}

// Some listed weighing shows a manual weight, so a document needs the footnote.
template<typename Weighings>
bool anyShown(const Weighings &weighings)
{
    for (const WeighingEntity &weighing : weighings) {
        if (weighing.weight1Manual || (weighing.status == WeighingStatus::completed && weighing.weight2Manual)) {
            return true;
        }
    }
    return false;
}

} // namespace ManualWeightMark
