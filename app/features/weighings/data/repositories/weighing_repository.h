/*
 * Implements the weighing repository contract on top of one shared local data source. Callers hold
 * it as an IWeighingRepository and await the task that each operation returns; the outcome, value
 * or failure, arrives inside the Result.
 */
#pragma once

#include "features/weighings/domain/repositories/i_weighing_repository.h"

#include <memory>

// A forward declaration is enough here because shared_ptr accepts an incomplete type; code that
// calls the data source needs its full definition.
class IWeighingLocalDataSource;

class WeighingRepository : public IWeighingRepository {
public:
    explicit WeighingRepository(std::shared_ptr<IWeighingLocalDataSource> localDataSource);

    QCoro::Task<Result<QList<WeighingEntity>>> getAllWeighings() override;
    QCoro::Task<Result<QList<WeighingEntity>>> getPendingWeighings() override;
    // The filter is taken by value, like the other arguments, so a coroutine keeps its own copy
    // while suspended, even after the caller's object is gone.
    QCoro::Task<Result<QList<WeighingEntity>>> getFilteredWeighings(WeighingsFilter filter) override;
    QCoro::Task<Result<qint64>> createWeighing(FirstWeighingRecord record) override;
    QCoro::Task<Result<Unit>> updateWeighing(WeighingEntity weighing) override;
    QCoro::Task<Result<Unit>> completeWeighing(SecondWeighingRecord record) override;
    QCoro::Task<Result<QString>> generateWeighingCode() override;
    // Home page's day summary.
    QCoro::Task<Result<DaySummaryWeighings>> getDaySummaryWeighings(QDateTime dayStart, int listedCount) override;

    // Statistics
    QCoro::Task<Result<WeighingAggregates>> getWeighingAggregates(WeighingAggregatesRequest request) override;
    // The weighings list.
    QCoro::Task<Result<WeighingsListing>> getWeighingsListing(WeighingsFilter filter) override;
    QCoro::Task<Result<QList<WeighingEntity>>> getWeighingsByIds(QList<qint64> ids) override;
    QCoro::Task<Result<WeighingsOverview>> getWeighingsOverview() override;

    // The weighing journal.
    QCoro::Task<Result<Unit>> voidWeighing(WeighingVoid request) override;
    QCoro::Task<Result<QString>> getWeighingLastDigest(qint64 weighingId) override;

private:
    // Shared ownership keeps the data source alive at least as long as this repository.
    std::shared_ptr<IWeighingLocalDataSource> _localDataSource;
};
