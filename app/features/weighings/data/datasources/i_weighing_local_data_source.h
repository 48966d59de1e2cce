#pragma once

#include "features/weighings/domain/entities/weighing_entity.h"
// Home page
#include "features/weighings/domain/entities/day_summary_weighings.h"
// The weighing journal
#include "features/weighings/domain/entities/journaled_weighing_writes.h"
// Statistics
#include "features/weighings/domain/entities/weighing_aggregates.h"
#include "features/weighings/domain/entities/weighings_filter.h"
#include "features/weighings/domain/entities/weighings_listing.h"
#include "features/weighings/domain/entities/weighings_overview.h"

#include <QCoro/QCoroTask>
#include <QList>

// The weighings table; every error is raised as a LocalStorageException.
class IWeighingLocalDataSource {
public:
    virtual ~IWeighingLocalDataSource() = default;
    virtual QCoro::Task<QList<WeighingEntity>> getAllWeighings() = 0;
    virtual QCoro::Task<QList<WeighingEntity>> getPendingWeighings() = 0;
    virtual QCoro::Task<qint64> createWeighing(FirstWeighingRecord record) = 0;
    virtual QCoro::Task<> updateWeighing(WeighingEntity weighing) = 0;
    virtual QCoro::Task<> completeWeighing(SecondWeighingRecord record) = 0;
    virtual QCoro::Task<QString> generateWeighingCode() = 0;

    // Statistics: the totals of the weighings, computed by the database.
    virtual QCoro::Task<WeighingAggregates> getWeighingAggregates(WeighingAggregatesRequest request) = 0;
    // The weighings list, read in SQL (see IWeighingRepository).
    virtual QCoro::Task<QList<WeighingEntity>> getFilteredWeighings(WeighingsFilter filter) = 0;
    virtual QCoro::Task<WeighingsListing> getWeighingsListing(WeighingsFilter filter) = 0;
    virtual QCoro::Task<QList<WeighingEntity>> getWeighingsByIds(QList<qint64> ids) = 0;
    virtual QCoro::Task<WeighingsOverview> getWeighingsOverview() = 0;
    // Home page: the day summary's weighings (AppDatabase::getDaySummaryWeighingsWithNames).
    virtual QCoro::Task<DaySummaryWeighings> getDaySummaryWeighings(QDateTime dayStart, int listedCount) = 0;

    // The weighing journal (see IWeighingRepository).
    virtual QCoro::Task<> voidWeighing(WeighingVoid request) = 0;
    virtual QCoro::Task<QString> getWeighingLastDigest(qint64 weighingId) = 0;
};
