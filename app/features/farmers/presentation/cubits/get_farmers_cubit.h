#pragma once

#include "core/errors/failure.h"
#include "core/state/operation_cubit.h"
#include "features/farmers/domain/entities/farmer_entity.h"

#include <QList>

#include <memory>
#include <variant>

class GetFarmersUseCase;

struct GetFarmersInitial { bool operator==(const GetFarmersInitial &) const = default; };
struct GetFarmersLoading { bool operator==(const GetFarmersLoading &) const = default; };
struct GetFarmersSuccess {
    QList<FarmerEntity> farmers;
    bool operator==(const GetFarmersSuccess &) const = default;
};
struct GetFarmersFailure {
    Failure failure;
    bool operator==(const GetFarmersFailure &) const = default;
};
using GetFarmersState = std::variant<GetFarmersInitial, GetFarmersLoading, GetFarmersSuccess, GetFarmersFailure>;

class GetFarmersCubit : public OperationCubit<GetFarmersState, GetFarmersLoading, GetFarmersFailure> {
    Q_OBJECT
public:
    explicit GetFarmersCubit(std::shared_ptr<GetFarmersUseCase> useCase);
    QCoro::Task<> call();

private:
    std::shared_ptr<GetFarmersUseCase> _useCase;
};
