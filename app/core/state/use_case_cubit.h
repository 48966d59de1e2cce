#pragma once

#include "core/errors/failure.h"
#include "core/state/operation_cubit.h"

#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

// The states around one use case, other than its success. Each is a type of its own per success
// type, so two holders' states never mix in one visitor.
template<typename Success>
struct OperationInitial {
    bool operator==(const OperationInitial &) const = default;
};
template<typename Success>
struct OperationLoading {
    bool operator==(const OperationLoading &) const = default;
};
template<typename Success>
struct OperationFailed {
    Failure failure;
    bool operator==(const OperationFailed &) const = default;
};

template<typename Success>
using OperationState = std::variant<OperationInitial<Success>, OperationLoading<Success>, Success, OperationFailed<Success>>;

// A state holder whose states are those of one operation ending in SuccessType, with their names.
template<typename SuccessType>
class OperationStateCubit
    : public OperationCubit<OperationState<SuccessType>, OperationLoading<SuccessType>, OperationFailed<SuccessType>> {
public:
    using Initial = OperationInitial<SuccessType>;
    using Loading = OperationLoading<SuccessType>;
    using Success = SuccessType;
    using Failed = OperationFailed<SuccessType>;
    using State = OperationState<SuccessType>;

protected:
    OperationStateCubit() : OperationCubit<State, Loading, Failed>(Initial{}) {}
};

// A state holder that runs one use case: Initial, then Loading at each call, then Success (built
// from the use case's value, or empty when the value is Unit) or Failed with the failure.
// A feature names it and its states: `using GetFarmersCubit = UseCaseCubit<GetFarmersUseCase,
// GetFarmersSuccess>; using GetFarmersLoading = GetFarmersCubit::Loading;` and so on.
template<typename UseCaseType, typename SuccessType>
class UseCaseCubit : public OperationStateCubit<SuccessType> {
public:
    using UseCase = UseCaseType;
    using Success = SuccessType;

    explicit UseCaseCubit(std::shared_ptr<UseCase> useCase) : _useCase(std::move(useCase)) {}

    template<typename... Params>
        requires std::is_invocable_v<decltype(&UseCase::call), UseCase &, Params...>
    QCoro::Task<> call(Params... params)
    {
        return this->run([useCase = _useCase, params...] { return useCase->call(params...); },
                         [](const auto &value) { return successFrom(value); });
    }

private:
    template<typename Value>
    static Success successFrom(const Value &value)
    {
        if constexpr (std::is_same_v<Value, Unit>) {
            return Success{};
        } else {
            return Success{value};
        }
    }

    std::shared_ptr<UseCase> _useCase;
};
