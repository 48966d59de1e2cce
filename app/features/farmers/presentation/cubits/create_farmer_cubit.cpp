/*
 * Starts in CreateFarmerInitial and maps the use case's Unit to CreateFarmerSuccess.
 */
#include "features/farmers/presentation/cubits/create_farmer_cubit.h"

#include "features/farmers/domain/usecases/create_farmer_use_case.h"

CreateFarmerCubit::CreateFarmerCubit(std::shared_ptr<CreateFarmerUseCase> useCase)
    : OperationCubit(CreateFarmerInitial{}), _useCase(std::move(useCase))
{
}

QCoro::Task<> CreateFarmerCubit::call(FarmerEntity farmer)
{
    // The closure holds its own copies of the pointer and the farmer, independent of this call's
    // parameter.
    return run([useCase = _useCase, farmer] { return useCase->call(farmer); }, [](Unit) { return CreateFarmerSuccess{}; });
}
