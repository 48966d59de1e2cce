/*
 * Hands a new farmer to the repository and returns its task unchanged, without checking the
 * fields.
 */
#include "features/farmers/domain/usecases/create_farmer_use_case.h"

CreateFarmerUseCase::CreateFarmerUseCase(std::shared_ptr<IFarmerRepository> repository) : _repository(std::move(repository)) {}

QCoro::Task<Result<Unit>> CreateFarmerUseCase::call(FarmerEntity params)
{
    return _repository->createFarmer(std::move(params));
}
