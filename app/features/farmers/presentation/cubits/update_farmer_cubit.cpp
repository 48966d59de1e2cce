/*
 * Starts in UpdateFarmerInitial and maps the use case's Unit to UpdateFarmerSuccess.
 */
#include "features/farmers/presentation/cubits/update_farmer_cubit.h"

#include "features/farmers/domain/usecases/update_farmer_use_case.h"

UpdateFarmerCubit::UpdateFarmerCubit(std::shared_ptr<UpdateFarmerUseCase> useCase)
    : OperationCubit(UpdateFarmerInitial{}), _useCase(std::move(useCase))
{
}

QCoro::Task<> UpdateFarmerCubit::call(FarmerEntity farmer)
{
    // The closure keeps its own copy of the farmer, so later changes to the caller's object do not
    // reach it.
    return run([useCase = _useCase, farmer] { return useCase->call(farmer); }, [](Unit) { return UpdateFarmerSuccess{}; });
}
