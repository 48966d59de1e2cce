/*
 * Starts in GetFarmersInitial and wraps the list the use case returns in GetFarmersSuccess.
 */
#include "features/farmers/presentation/cubits/get_farmers_cubit.h"

#include "features/farmers/domain/usecases/get_farmers_use_case.h"

GetFarmersCubit::GetFarmersCubit(std::shared_ptr<GetFarmersUseCase> useCase)
    : OperationCubit(GetFarmersInitial{}), _useCase(std::move(useCase))
{
}

QCoro::Task<> GetFarmersCubit::call()
{
    // The closure captures the shared pointer rather than `this`, so it does not reach into the
    // cubit.
    return run([useCase = _useCase] { return useCase->call(); },
               [](const QList<FarmerEntity> &farmers) { return GetFarmersSuccess{farmers}; });
}
