/*
 * Passes each data source call to BaseRepoMixin::handler, which delivers the outcome as a Result.
 * The methods are not coroutines themselves: they return the handler's task directly.
 */
#include "features/weighing_containers/data/repositories/weighing_container_repository.h"

#include "core/utils/base_repo_mixin.h"
#include "features/weighing_containers/data/datasources/i_weighing_container_local_data_source.h"

WeighingContainerRepository::WeighingContainerRepository(std::shared_ptr<IWeighingContainerLocalDataSource> localDataSource)
    : _localDataSource(std::move(localDataSource))
{
}

QCoro::Task<Result<QList<WeighingContainerEntity>>> WeighingContainerRepository::getWeighingContainers()
{
    // The lambda captures the shared pointer and not this, so the data source stays alive as long
    // as the lambda does, even if the repository is destroyed first.
    return BaseRepoMixin::handler([store = _localDataSource] { return store->getWeighingContainers(); });
}

QCoro::Task<Result<WeighingContainerEntity>> WeighingContainerRepository::createWeighingContainer(WeighingContainerEntity container)
{
    return BaseRepoMixin::handler([store = _localDataSource, container] { return store->createWeighingContainer(container); });
}

QCoro::Task<Result<Unit>> WeighingContainerRepository::updateWeighingContainer(WeighingContainerEntity container)
{
    // The container is captured by value because the parameter is gone once this method returns
    // its task. An entity without an id makes the data source throw, and that too goes through the
    // handler.
    return BaseRepoMixin::handler([store = _localDataSource, container] { return store->updateWeighingContainer(container); });
}

QCoro::Task<Result<Unit>> WeighingContainerRepository::deleteWeighingContainer(qint64 id)
{
    return BaseRepoMixin::handler([store = _localDataSource, id] { return store->deleteWeighingContainer(id); });
}
