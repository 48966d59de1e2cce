/*
 * Starts in DeleteFarmerInitial and maps the use case's Unit to DeleteFarmerSuccess.
 */
#include "features/farmers/presentation/cubits/delete_farmer_cubit.h"

#include "features/farmers/domain/usecases/delete_farmer_use_case.h"

DeleteFarmerCubit::DeleteFarmerCubit(std::shared_ptr<DeleteFarmerUseCase> useCase)
    : OperationCubit(DeleteFarmerInitial{}), _useCase(std::move(useCase))
{
}

QCoro::Task<> DeleteFarmerCubit::call(qint64 id)
{
    // The closure shares ownership of the use case, so the use case lives as long as the closure.
    return run([useCase = _useCase, id] { return useCase->call(id); }, [](Unit) { return DeleteFarmerSuccess{}; });
}
