/*
 * Declares the use case that creates a farmer from one entity and yields a Result without data.
 */
#pragma once

#include "core/usecases/usecase.h"
#include "features/farmers/domain/repositories/i_farmer_repository.h"

#include <memory>

class CreateFarmerUseCase : public IUseCaseWithParamsForFutureResult<Unit, FarmerEntity> {
public:
    /* The repository must not be null, because call() uses it unchecked. */
    explicit CreateFarmerUseCase(std::shared_ptr<IFarmerRepository> repository);
    QCoro::Task<Result<Unit>> call(FarmerEntity params) override;

private:
    std::shared_ptr<IFarmerRepository> _repository;
};
