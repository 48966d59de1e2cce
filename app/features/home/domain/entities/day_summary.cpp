/*
 * Works out the home page's day summary from a list of weighings in memory. One pass splits the
 * list by status and adds up today's figures; both groups are then sorted latest first and cut to
 * the listed length. Weighings are moved along the way, so what is needed from one is read before
 * it leaves its list.
 */
#include "features/home/domain/entities/day_summary.h"

#include <QSet>
#include <QTime>

#include <algorithm>
#include <numeric>
#include <vector>
#include <optional>

namespace {

// Latest first, weighings without a date after all the others; stable, so equal dates keep the
// list's order. The order is worked out on positions, then each weighing is moved once.
template<typename DateOf>
QList<WeighingEntity> latestFirst(QList<WeighingEntity> weighings, DateOf dateOf)
{
    std::vector<qsizetype> order(size_t(weighings.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    // Two undated weighings compare as equal, which keeps the strict ordering stable_sort
    // requires. Dates of 08:00, none and 10:00 give the positions 2, 0, 1.
    std::stable_sort(order.begin(), order.end(), [&weighings, &dateOf](qsizetype left, qsizetype right) {
        const std::optional<QDateTime> &leftDate = dateOf(weighings.at(left));
        const std::optional<QDateTime> &rightDate = dateOf(weighings.at(right));
        if (!rightDate) {
            return bool(leftDate);
        }
        return leftDate && *leftDate > *rightDate;
    });
    QList<WeighingEntity> sorted;
    sorted.reserve(weighings.size());
    for (const qsizetype position : order) {
        // Each position occurs once, so no weighing is read again after its move.
        sorted.append(std::move(weighings[position]));
    }
    return sorted;
}

const std::optional<QDateTime> &firstDate(const WeighingEntity &weighing)
{
    return weighing.weighingDate1;
}

const std::optional<QDateTime> &secondDate(const WeighingEntity &weighing)
{
    return weighing.weighingDate2;
}

} // namespace

QDateTime DaySummaryRules::startOfDay(const QDateTime &now)
{
    return QDateTime(now.date(), QTime(0, 0));
}

DaySummary DaySummaryRules::summarise(QList<WeighingEntity> weighings, const QDateTime &now)
{
    const QDateTime today = startOfDay(now);
    DaySummary summary;
    QList<WeighingEntity> pending;
    QList<WeighingEntity> completed;
    QSet<QString> productNames;
    for (WeighingEntity &weighing : weighings) {
        if (weighing.status == WeighingStatus::inProgress) {
            pending.append(std::move(weighing));
            continue;
        }
        // A status other than these two counts nowhere in the summary.
        if (weighing.status != WeighingStatus::completed) {
            continue;
        }
        // A completed weighing without a second date is left out of today's figures but can still
        // appear, last, among the recent ones.
        if (weighing.weighingDate2 && *weighing.weighingDate2 >= today) {
            ++summary.todayCount;
            summary.todayNetWeight += weighing.netWeight.value_or(0.0);
            if (weighing.productName && !weighing.productName->isEmpty()) {
                productNames.insert(*weighing.productName);
            }
        }
        completed.append(std::move(weighing));
    }
    // The counts are taken before the lists are moved and cut: 7 weighings in progress give a
    // pendingCount of 7 and 5 listed.
    summary.todayProductCount = int(productNames.size());
    summary.pendingCount = int(pending.size());
    summary.pendingWeighings = latestFirst(std::move(pending), firstDate).mid(0, recentCount);
    summary.recentWeighings = latestFirst(std::move(completed), secondDate).mid(0, recentCount);
    return summary;
}
