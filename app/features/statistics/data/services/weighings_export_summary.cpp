/*
 * Makes a single pass over the list, counting each status and adding weight and amount for
 * completed weighings alone.
 */
#include "features/statistics/data/services/weighings_export_summary.h"

#include "features/weighings/domain/entities/amount_payable.h"

WeighingsExportSummary WeighingsExportSummary::of(const QList<WeighingEntity> &weighings)
{
    WeighingsExportSummary summary;
    summary.total = weighings.size();
    for (const WeighingEntity &weighing : weighings) {
        switch (weighing.status) {
        case WeighingStatus::completed:
            ++summary.completed;
            summary.totalNetWeight += weighing.netWeight.value_or(0.0);
            // A completed weighing without an amount still counts and still adds its weight; net
            // weights of 840.5 and none give completed 2 and totalNetWeight 840.5.
            if (const std::optional<qint64> amount = AmountPayable::of(weighing)) {
                summary.totalAmount = AmountScale::sum(summary.totalAmount, *amount);
            }
            break;
        case WeighingStatus::inProgress:
            ++summary.inProgress;
            break;
        case WeighingStatus::cancelled:
            ++summary.cancelled;
            break;
        }
    }
    return summary;
}
