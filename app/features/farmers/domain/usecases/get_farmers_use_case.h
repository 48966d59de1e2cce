#pragma once

#include "core/usecases/usecase.h"
#include "features/farmers/domain/repositories/i_farmer_repository.h"

#include <memory>

class GetFarmersUseCase : public IUseCaseNoParamsForFutureResult<QList<FarmerEntity>> {
public:
    explicit GetFarmersUseCase(std::shared_ptr<IFarmerRepository> repository);
    QCoro::Task<Result<QList<FarmerEntity>>> call() override;

private:
    std::shared_ptr<IFarmerRepository> _repository;
};
