#pragma once

#include "core/errors/failure.h"
#include "core/state/operation_cubit.h"
#include "features/farmers/domain/entities/farmer_entity.h"

#include <memory>
#include <variant>

class DeleteFarmerUseCase;

struct DeleteFarmerInitial { bool operator==(const DeleteFarmerInitial &) const = default; };
struct DeleteFarmerLoading { bool operator==(const DeleteFarmerLoading &) const = default; };
struct DeleteFarmerSuccess { bool operator==(const DeleteFarmerSuccess &) const = default; };
struct DeleteFarmerFailed {
    Failure failure;
    bool operator==(const DeleteFarmerFailed &) const = default;
};
using DeleteFarmerState = std::variant<DeleteFarmerInitial, DeleteFarmerLoading, DeleteFarmerSuccess, DeleteFarmerFailed>;

class DeleteFarmerCubit : public OperationCubit<DeleteFarmerState, DeleteFarmerLoading, DeleteFarmerFailed> {
    Q_OBJECT
public:
    explicit DeleteFarmerCubit(std::shared_ptr<DeleteFarmerUseCase> useCase);
    QCoro::Task<> call(qint64 id);

private:
    std::shared_ptr<DeleteFarmerUseCase> _useCase;
};
