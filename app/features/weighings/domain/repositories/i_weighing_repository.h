#pragma once

#include "core/utils/result.h"
#include "features/weighings/domain/entities/weighing_entity.h"
// Home page
#include "features/weighings/domain/entities/day_summary_weighings.h"
// The weighing journal
#include "features/weighings/domain/entities/journaled_weighing_writes.h"
#include "features/weighings/domain/entities/weighings_filter.h"
// Statistics
#include "features/weighings/domain/entities/weighing_aggregates.h"
#include "features/weighings/domain/entities/weighings_listing.h"
#include "features/weighings/domain/entities/weighings_overview.h"

#include <QCoro/QCoroTask>
#include <QList>

// The weighings, with every store error turned into a failure.
class IWeighingRepository {
public:
    virtual ~IWeighingRepository() = default;
    virtual QCoro::Task<Result<QList<WeighingEntity>>> getAllWeighings() = 0;
    virtual QCoro::Task<Result<QList<WeighingEntity>>> getPendingWeighings() = 0;
    // The weighings that pass the filter, in the list's order (WeighingsFilterRules::apply).
    virtual QCoro::Task<Result<QList<WeighingEntity>>> getFilteredWeighings(WeighingsFilter filter) = 0;
    virtual QCoro::Task<Result<qint64>> createWeighing(FirstWeighingRecord record) = 0;
    virtual QCoro::Task<Result<Unit>> updateWeighing(WeighingEntity weighing) = 0;
    // Writes a completed weighing only while the stored one is still in progress.
    virtual QCoro::Task<Result<Unit>> completeWeighing(SecondWeighingRecord record) = 0;
    virtual QCoro::Task<Result<QString>> generateWeighingCode() = 0;

    // Statistics: the totals of every weighing, each sum in ascending id as a loop over
    // getAllWeighings adds them.
    virtual QCoro::Task<Result<WeighingAggregates>> getWeighingAggregates(WeighingAggregatesRequest request) = 0;
    // The weighings list, read lazily: the ids a filter lists, in the list's order, with the total
    // of the completed ones; some weighings by id, in the order asked; the count and names of all.
    virtual QCoro::Task<Result<WeighingsListing>> getWeighingsListing(WeighingsFilter filter) = 0;
    virtual QCoro::Task<Result<QList<WeighingEntity>>> getWeighingsByIds(QList<qint64> ids) = 0;
    virtual QCoro::Task<Result<WeighingsOverview>> getWeighingsOverview() = 0;
    // Home page: the weighings a summary of the day from dayStart needs, so that it equals the one
    // drawn from every weighing: the `listedCount` pending ones listed first, every one completed at
    // or after dayStart and the `listedCount` latest completed ones, in ascending row id; with the
    // number of every pending weighing.
    virtual QCoro::Task<Result<DaySummaryWeighings>> getDaySummaryWeighings(QDateTime dayStart, int listedCount) = 0;

    // The weighing journal: cancels a weighing not cancelled yet, with its reason (a weighing
    // already cancelled, or gone, is a failure); the first 16 hexadecimal digits of the digest of a
    // weighing's last journal event, for its ticket.
    virtual QCoro::Task<Result<Unit>> voidWeighing(WeighingVoid request) = 0;
    virtual QCoro::Task<Result<QString>> getWeighingLastDigest(qint64 weighingId) = 0;
};
