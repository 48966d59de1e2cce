#pragma once

#include "core/errors/failure.h"
#include "core/state/operation_cubit.h"
#include "features/farmers/domain/entities/farmer_entity.h"

#include <memory>
#include <variant>

class CreateFarmerUseCase;

struct CreateFarmerInitial { bool operator==(const CreateFarmerInitial &) const = default; };
struct CreateFarmerLoading { bool operator==(const CreateFarmerLoading &) const = default; };
struct CreateFarmerSuccess { bool operator==(const CreateFarmerSuccess &) const = default; };
struct CreateFarmerFailed {
    Failure failure;
    bool operator==(const CreateFarmerFailed &) const = default;
};
using CreateFarmerState = std::variant<CreateFarmerInitial, CreateFarmerLoading, CreateFarmerSuccess, CreateFarmerFailed>;

class CreateFarmerCubit : public OperationCubit<CreateFarmerState, CreateFarmerLoading, CreateFarmerFailed> {
    Q_OBJECT
public:
    explicit CreateFarmerCubit(std::shared_ptr<CreateFarmerUseCase> useCase);
    QCoro::Task<> call(FarmerEntity farmer);

private:
    std::shared_ptr<CreateFarmerUseCase> _useCase;
};
