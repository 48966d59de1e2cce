/*
 * Declares the use case that deletes one farmer and yields a Result without data.
 */
#pragma once

#include "core/usecases/usecase.h"
#include "features/farmers/domain/repositories/i_farmer_repository.h"

#include <memory>

class DeleteFarmerUseCase : public IUseCaseWithParamsForFutureResult<Unit, qint64> {
public:
    explicit DeleteFarmerUseCase(std::shared_ptr<IFarmerRepository> repository);
    /* params is the farmer's local row id, not the remote id. */
    QCoro::Task<Result<Unit>> call(qint64 params) override;

private:
    std::shared_ptr<IFarmerRepository> _repository;
};
