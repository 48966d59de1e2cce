/*
 * Passes a farmer update on to the repository, whose task brings the outcome back as a Result.
 */
#include "features/farmers/domain/usecases/update_farmer_use_case.h"

UpdateFarmerUseCase::UpdateFarmerUseCase(std::shared_ptr<IFarmerRepository> repository) : _repository(std::move(repository)) {}

QCoro::Task<Result<Unit>> UpdateFarmerUseCase::call(FarmerEntity params)
{
    return _repository->updateFarmer(std::move(params));
}
