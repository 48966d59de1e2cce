#include "features/home/domain/entities/day_summary.h"

#include <QSet>
#include <QTime>

#include <algorithm>
#include <optional>

namespace {

// Latest first, weighings without a date after all the others; stable, so equal dates keep the
// list's order.
template<typename DateOf>
void sortLatestFirst(QList<WeighingEntity> &weighings, DateOf dateOf)
{
    std::stable_sort(weighings.begin(), weighings.end(), [&dateOf](const WeighingEntity &left, const WeighingEntity &right) {
        const std::optional<QDateTime> &leftDate = dateOf(left);
        const std::optional<QDateTime> &rightDate = dateOf(right);
        if (!rightDate) {
            return bool(leftDate);
        }
        return leftDate && *leftDate > *rightDate;
    });
}

} // namespace

QDateTime DaySummaryRules::startOfDay(const QDateTime &now)
{
    return QDateTime(now.date(), QTime(0, 0));
}

DaySummary DaySummaryRules::summarise(const QList<WeighingEntity> &weighings, const QDateTime &now)
{
    const QDateTime today = startOfDay(now);
    DaySummary summary;
    QList<WeighingEntity> completed;
    QSet<QString> productNames;
    for (const WeighingEntity &weighing : weighings) {
        if (weighing.status == WeighingStatus::inProgress) {
            summary.pendingWeighings.append(weighing);
        }
        if (weighing.status != WeighingStatus::completed) {
            continue;
        }
        completed.append(weighing);
        if (weighing.weighingDate2 && *weighing.weighingDate2 >= today) {
            ++summary.todayCount;
            summary.todayNetWeight += weighing.netWeight.value_or(0.0);
            if (weighing.productName && !weighing.productName->isEmpty()) {
                productNames.insert(*weighing.productName);
            }
        }
    }
    summary.todayProductCount = int(productNames.size());
    sortLatestFirst(summary.pendingWeighings, [](const WeighingEntity &w) -> const std::optional<QDateTime> & { return w.weighingDate1; });
    sortLatestFirst(completed, [](const WeighingEntity &w) -> const std::optional<QDateTime> & { return w.weighingDate2; });
    summary.recentWeighings = completed.mid(0, recentCount);
    return summary;
}
