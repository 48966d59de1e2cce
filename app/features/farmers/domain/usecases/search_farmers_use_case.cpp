/*
 * Hands a name query to the repository as it was typed, without trimming it, and returns the task
 * unchanged.
 */
#include "features/farmers/domain/usecases/search_farmers_use_case.h"

SearchFarmersUseCase::SearchFarmersUseCase(std::shared_ptr<IFarmerRepository> repository) : _repository(std::move(repository)) {}

QCoro::Task<Result<QList<FarmerEntity>>> SearchFarmersUseCase::call(QString params)
{
    return _repository->searchFarmersByName(std::move(params));
}
