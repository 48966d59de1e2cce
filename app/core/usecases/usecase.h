#pragma once

#include "core/utils/result.h"

#include <QCoro/QCoroTask>

// A use case that reads without input (GetFarmersUseCase, GetCompanySettingsUseCase, ...).
template<typename Type>
class IUseCaseNoParamsForFutureResult {
public:
    virtual ~IUseCaseNoParamsForFutureResult() = default;
    virtual QCoro::Task<Result<Type>> call() = 0;
};

// A use case with one input: a record to create or update, an identifier, a search text.
template<typename Type, typename Params>
class IUseCaseWithParamsForFutureResult {
public:
    virtual ~IUseCaseWithParamsForFutureResult() = default;
    virtual QCoro::Task<Result<Type>> call(Params params) = 0;
};
