#pragma once

#include "core/errors/failure.h"
#include "core/state/operation_cubit.h"
#include "features/farmers/domain/entities/farmer_entity.h"

#include <memory>
#include <variant>

class UpdateFarmerUseCase;

struct UpdateFarmerInitial { bool operator==(const UpdateFarmerInitial &) const = default; };
struct UpdateFarmerLoading { bool operator==(const UpdateFarmerLoading &) const = default; };
struct UpdateFarmerSuccess { bool operator==(const UpdateFarmerSuccess &) const = default; };
struct UpdateFarmerFailed {
    Failure failure;
    bool operator==(const UpdateFarmerFailed &) const = default;
};
using UpdateFarmerState = std::variant<UpdateFarmerInitial, UpdateFarmerLoading, UpdateFarmerSuccess, UpdateFarmerFailed>;

class UpdateFarmerCubit : public OperationCubit<UpdateFarmerState, UpdateFarmerLoading, UpdateFarmerFailed> {
    Q_OBJECT
public:
    explicit UpdateFarmerCubit(std::shared_ptr<UpdateFarmerUseCase> useCase);
    QCoro::Task<> call(FarmerEntity farmer);

private:
    std::shared_ptr<UpdateFarmerUseCase> _useCase;
};
