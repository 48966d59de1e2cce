/*
 * Declares the use case that looks up farmers by name and yields a Result holding a list.
 */
#pragma once

#include "core/usecases/usecase.h"
#include "features/farmers/domain/repositories/i_farmer_repository.h"

#include <memory>

class SearchFarmersUseCase : public IUseCaseWithParamsForFutureResult<QList<FarmerEntity>, QString> {
public:
    explicit SearchFarmersUseCase(std::shared_ptr<IFarmerRepository> repository);
    /* params is the text to search for in the farmers' names. */
    QCoro::Task<Result<QList<FarmerEntity>>> call(QString params) override;

private:
    std::shared_ptr<IFarmerRepository> _repository;
};
