#pragma once

#include "core/state/use_case_cubit.h"
#include "features/weighings/domain/usecases/complete_weighing_use_case.h"

#include <memory>
#include <optional>

struct CompleteWeighingSuccess {
    double netWeight = 0.0;
    std::optional<double> refractedWeight;
    // Amount payable of the completed weighing, in whole FCFA; none without price or known unit.
    std::optional<qint64> amount;
    bool operator==(const CompleteWeighingSuccess &) const = default;
};

// Completes a weighing with its second weight and publishes the net and refracted weights.
class CompleteWeighingCubit : public OperationStateCubit<CompleteWeighingSuccess> {
public:
    using UseCase = CompleteWeighingUseCase;

    explicit CompleteWeighingCubit(std::shared_ptr<CompleteWeighingUseCase> useCase);

    QCoro::Task<> completeWeighing(std::optional<double> refraction, WeighingEntity weighing, CapturedWeight secondWeight,
                                   std::optional<qint64> userId = std::nullopt);

private:
    std::shared_ptr<CompleteWeighingUseCase> _useCase;
};

using CompleteWeighingInitial = CompleteWeighingCubit::Initial;
using CompleteWeighingLoading = CompleteWeighingCubit::Loading;
using CompleteWeighingFailure = CompleteWeighingCubit::Failed;
using CompleteWeighingState = CompleteWeighingCubit::State;
