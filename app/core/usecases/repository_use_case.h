#pragma once

#include "core/usecases/usecase.h"

#include <memory>
#include <utility>

// A use case that only hands its input to one repository operation and returns its result:
// `using GetFarmersUseCase = RepositoryUseCase<&IFarmerRepository::getFarmers>;`. Each operation
// gives a type of its own, so the service locator tells them apart.
template<auto Operation>
class RepositoryUseCase;

template<typename RepositoryType, typename Value, QCoro::Task<Result<Value>> (RepositoryType::*Operation)()>
class RepositoryUseCase<Operation> : public IUseCaseNoParamsForFutureResult<Value> {
public:
    using Repository = RepositoryType;

    explicit RepositoryUseCase(std::shared_ptr<Repository> repository) : _repository(std::move(repository)) {}

    QCoro::Task<Result<Value>> call() override { return ((*_repository).*Operation)(); }

private:
    std::shared_ptr<Repository> _repository;
};

template<typename RepositoryType, typename Value, typename Params, QCoro::Task<Result<Value>> (RepositoryType::*Operation)(Params)>
class RepositoryUseCase<Operation> : public IUseCaseWithParamsForFutureResult<Value, Params> {
public:
    using Repository = RepositoryType;

    explicit RepositoryUseCase(std::shared_ptr<Repository> repository) : _repository(std::move(repository)) {}

    QCoro::Task<Result<Value>> call(Params params) override { return ((*_repository).*Operation)(std::move(params)); }

private:
    std::shared_ptr<Repository> _repository;
};
