#include "features/weighings/data/repositories/weighing_repository.h"

#include "core/utils/base_repo_mixin.h"
#include "features/weighings/data/datasources/i_weighing_local_data_source.h"
#include "features/weighings/domain/entities/weighings_filter_rules.h"

WeighingRepository::WeighingRepository(std::shared_ptr<IWeighingLocalDataSource> localDataSource)
    : _localDataSource(std::move(localDataSource))
{
}

QCoro::Task<Result<QList<WeighingEntity>>> WeighingRepository::getAllWeighings()
{
    return BaseRepoMixin::handler([store = _localDataSource] { return store->getAllWeighings(); });
}

QCoro::Task<Result<QList<WeighingEntity>>> WeighingRepository::getPendingWeighings()
{
    return BaseRepoMixin::handler([store = _localDataSource] { return store->getPendingWeighings(); });
}

QCoro::Task<Result<QList<WeighingEntity>>> WeighingRepository::getFilteredWeighings(WeighingsFilter filter)
{
    return BaseRepoMixin::handler([store = _localDataSource, filter]() -> QCoro::Task<QList<WeighingEntity>> {
        co_return WeighingsFilterRules::apply(co_await store->getAllWeighings(), filter);
    });
}

QCoro::Task<Result<qint64>> WeighingRepository::createWeighing(WeighingEntity weighing)
{
    return BaseRepoMixin::handler([store = _localDataSource, weighing] { return store->createWeighing(weighing); });
}

QCoro::Task<Result<Unit>> WeighingRepository::updateWeighing(WeighingEntity weighing)
{
    return BaseRepoMixin::handler([store = _localDataSource, weighing] { return store->updateWeighing(weighing); });
}

QCoro::Task<Result<Unit>> WeighingRepository::completeWeighing(WeighingEntity weighing)
{
    return BaseRepoMixin::handler([store = _localDataSource, weighing] { return store->completeWeighing(weighing); });
}

QCoro::Task<Result<QString>> WeighingRepository::generateWeighingCode()
{
    return BaseRepoMixin::handler([store = _localDataSource] { return store->generateWeighingCode(); });
}

// Home page's day summary

QCoro::Task<Result<QList<WeighingEntity>>> WeighingRepository::getDaySummaryWeighings(QDateTime dayStart)
{
    return BaseRepoMixin::handler([store = _localDataSource, dayStart] { return store->getDaySummaryWeighings(dayStart); });
}
