/*
 * Forwards farmer operations to the local data source and returns their outcomes as Result values.
 * Each method gives BaseRepoMixin::handler a lambda that starts the store call, so exceptions from
 * the store are dealt with there and not by the callers.
 */
#include "features/farmers/data/repositories/farmer_repository.h"

#include "core/utils/base_repo_mixin.h"
#include "features/farmers/data/datasources/i_farmer_local_data_source.h"

FarmerRepository::FarmerRepository(std::shared_ptr<IFarmerLocalDataSource> localDataSource)
    : _localDataSource(std::move(localDataSource))
{
}

QCoro::Task<Result<QList<FarmerEntity>>> FarmerRepository::getFarmers()
{
    // The lambda shares ownership of the data source, so it stays alive for as long as the lambda
    // does.
    return BaseRepoMixin::handler([store = _localDataSource] { return store->getFarmers(); });
}

QCoro::Task<Result<QList<FarmerEntity>>> FarmerRepository::searchFarmersByName(QString query)
{
    return BaseRepoMixin::handler([store = _localDataSource, query] { return store->searchFarmersByName(query); });
}

QCoro::Task<Result<Unit>> FarmerRepository::createFarmer(FarmerEntity farmer)
{
    return BaseRepoMixin::handler([store = _localDataSource, farmer] { return store->createFarmer(farmer); });
}

QCoro::Task<Result<Unit>> FarmerRepository::updateFarmer(FarmerEntity farmer)
{
    // An entity without an id ends as a failure, since the data source throws for it.
    return BaseRepoMixin::handler([store = _localDataSource, farmer] { return store->updateFarmer(farmer); });
}

QCoro::Task<Result<Unit>> FarmerRepository::deleteFarmer(qint64 id)
{
    // Deleting a farmer that does not exist is likewise a failure and not a silent success.
    return BaseRepoMixin::handler([store = _localDataSource, id] { return store->deleteFarmer(id); });
}
