/*
 * Passes each weighing operation on to the local data source and gives its outcome back as a
 * Result. Every method has the same shape: it wraps the data source's call in a lambda, and
 * BaseRepoMixin::handler turns that into the returned task. The repository keeps no state besides
 * its share of the data source, so rules about the data belong below it.
 */
#include "features/weighings/data/repositories/weighing_repository.h"

#include "core/utils/base_repo_mixin.h"
#include "features/weighings/data/datasources/i_weighing_local_data_source.h"

WeighingRepository::WeighingRepository(std::shared_ptr<IWeighingLocalDataSource> localDataSource)
    : _localDataSource(std::move(localDataSource))
{
}

QCoro::Task<Result<QList<WeighingEntity>>> WeighingRepository::getAllWeighings()
{
    // The lambda takes its own share of the data source instead of capturing this, so a task still
    // running does not depend on the repository being alive.
    return BaseRepoMixin::handler([store = _localDataSource] { return store->getAllWeighings(); });
}

QCoro::Task<Result<QList<WeighingEntity>>> WeighingRepository::getPendingWeighings()
{
    return BaseRepoMixin::handler([store = _localDataSource] { return store->getPendingWeighings(); });
}

QCoro::Task<Result<QList<WeighingEntity>>> WeighingRepository::getFilteredWeighings(WeighingsFilter filter)
{
    // The filter is captured by value because this method is no coroutine: its parameters end when
    // it returns the task, and a reference would be left dangling. The same holds for the other
    // methods with arguments.
    return BaseRepoMixin::handler([store = _localDataSource, filter] { return store->getFilteredWeighings(filter); });
}

QCoro::Task<Result<qint64>> WeighingRepository::createWeighing(FirstWeighingRecord record)
{
    // On success the Result carries the qint64 that the data source returns, whereas updating,
    // completing and voiding carry just a Unit.
    return BaseRepoMixin::handler([store = _localDataSource, record] { return store->createWeighing(record); });
}

QCoro::Task<Result<Unit>> WeighingRepository::updateWeighing(WeighingEntity weighing)
{
    return BaseRepoMixin::handler([store = _localDataSource, weighing] { return store->updateWeighing(weighing); });
}

QCoro::Task<Result<Unit>> WeighingRepository::completeWeighing(SecondWeighingRecord record)
{
    return BaseRepoMixin::handler([store = _localDataSource, record] { return store->completeWeighing(record); });
}

QCoro::Task<Result<QString>> WeighingRepository::generateWeighingCode()
{
    return BaseRepoMixin::handler([store = _localDataSource] { return store->generateWeighingCode(); });
}

// Statistics

QCoro::Task<Result<WeighingAggregates>> WeighingRepository::getWeighingAggregates(WeighingAggregatesRequest request)
{
    return BaseRepoMixin::handler([store = _localDataSource, request] { return store->getWeighingAggregates(request); });
}

// The weighings list

QCoro::Task<Result<WeighingsListing>> WeighingRepository::getWeighingsListing(WeighingsFilter filter)
{
    return BaseRepoMixin::handler([store = _localDataSource, filter] { return store->getWeighingsListing(filter); });
}

QCoro::Task<Result<QList<WeighingEntity>>> WeighingRepository::getWeighingsByIds(QList<qint64> ids)
{
    return BaseRepoMixin::handler([store = _localDataSource, ids] { return store->getWeighingsByIds(ids); });
}

QCoro::Task<Result<WeighingsOverview>> WeighingRepository::getWeighingsOverview()
{
    return BaseRepoMixin::handler([store = _localDataSource] { return store->getWeighingsOverview(); });
}

// Home page's day summary

QCoro::Task<Result<DaySummaryWeighings>> WeighingRepository::getDaySummaryWeighings(QDateTime dayStart, int listedCount)
{
    // Both arguments go on unchanged; the start of the day is the caller's choice and is not
    // worked out here.
    return BaseRepoMixin::handler(
        [store = _localDataSource, dayStart, listedCount] { return store->getDaySummaryWeighings(dayStart, listedCount); });
}

// The weighing journal

QCoro::Task<Result<Unit>> WeighingRepository::voidWeighing(WeighingVoid request)
{
    return BaseRepoMixin::handler([store = _localDataSource, request] { return store->voidWeighing(request); });
}

QCoro::Task<Result<QString>> WeighingRepository::getWeighingLastDigest(qint64 weighingId)
{
    return BaseRepoMixin::handler([store = _localDataSource, weighingId] { return store->getWeighingLastDigest(weighingId); });
}
