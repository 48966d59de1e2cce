/*
 * Filters a list of weighings in memory, then sorts what remains by reference date. The same
 * reference date serves the period tests and the sort, so a weighing is listed under the day it
 * was selected by. Names are compared through foldName on both sides.
 */
#include "features/weighings/domain/entities/weighings_filter_rules.h"

#include <QTime>

#include <algorithm>

namespace {

bool namesMatch(const std::optional<QString> &name, const std::optional<QString> &criterion)
{
    // An empty criterion keeps everything, including weighings without a name.
    if (!criterion || criterion->isEmpty()) {
        return true;
    }
    return name && WeighingsFilterRules::foldName(*name) == WeighingsFilterRules::foldName(*criterion);
}

bool passes(const WeighingEntity &weighing, const WeighingsFilter &filter)
{
    const std::optional<QDateTime> date = WeighingsFilterRules::referenceDate(weighing);
    if (filter.startDate && (!date || *date < QDateTime(*filter.startDate, QTime(0, 0)))) {
        return false;
    }
    if (filter.endDate && (!date || *date > QDateTime(*filter.endDate, QTime(23, 59, 59, 0)))) {
        return false;
    }
    if (!namesMatch(weighing.farmerName, filter.farmerName) || !namesMatch(weighing.productName, filter.productName)) {
        return false;
    }
    return !filter.status || weighing.status == *filter.status;
}

} // namespace

std::optional<QDateTime> WeighingsFilterRules::referenceDate(const WeighingEntity &weighing)
{
    // A weighing begun on Monday and completed on Tuesday therefore belongs to Tuesday.
    return weighing.weighingDate2 ? weighing.weighingDate2 : weighing.weighingDate1;
}

QString WeighingsFilterRules::foldName(const QString &name)
{
    return name.toLower();
}

QList<WeighingEntity> WeighingsFilterRules::apply(QList<WeighingEntity> weighings, const WeighingsFilter &filter)
{
    weighings.removeIf([&filter](const WeighingEntity &weighing) { return !passes(weighing, filter); });
    // The sort must be stable to keep the given order among equal dates.
    std::stable_sort(weighings.begin(), weighings.end(), [](const WeighingEntity &left, const WeighingEntity &right) {
        const std::optional<QDateTime> leftDate = referenceDate(left);
        const std::optional<QDateTime> rightDate = referenceDate(right);
        // Two undated weighings compare as equal, which keeps the ordering consistent as the sort
        // requires; a dated one goes before an undated one.
        if (!rightDate) {
            return bool(leftDate);
        }
        return leftDate && *leftDate > *rightDate;
    });
    return weighings;
}
