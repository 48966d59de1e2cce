/*
 * Hands the id of the farmer to delete to the repository and returns its task unchanged.
 */
#include "features/farmers/domain/usecases/delete_farmer_use_case.h"

DeleteFarmerUseCase::DeleteFarmerUseCase(std::shared_ptr<IFarmerRepository> repository) : _repository(std::move(repository)) {}

QCoro::Task<Result<Unit>> DeleteFarmerUseCase::call(qint64 params)
{
    return _repository->deleteFarmer(params);
}
