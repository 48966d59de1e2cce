/*
 * Asks the repository for the farmers and returns its task unchanged, without filtering or
 * sorting.
 */
#include "features/farmers/domain/usecases/get_farmers_use_case.h"

GetFarmersUseCase::GetFarmersUseCase(std::shared_ptr<IFarmerRepository> repository) : _repository(std::move(repository)) {}

QCoro::Task<Result<QList<FarmerEntity>>> GetFarmersUseCase::call()
{
    return _repository->getFarmers();
}
