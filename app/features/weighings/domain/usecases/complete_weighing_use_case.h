#pragma once

#include "core/usecases/usecase.h"
#include "features/weighings/domain/repositories/i_weighing_repository.h"

#include <memory>
#include <optional>

struct CompleteWeighingParams {
    // The refraction chosen at the first weighing; none keeps the record's own.
    std::optional<double> refraction;
    WeighingEntity weighing;
    // The weight and how it was taken (scale frame or manual reason), journaled with the row.
    CapturedWeight secondWeight;
    // Who completes it, for the journal.
    std::optional<qint64> userId;
};

// Completes a weighing with its second weight: net and refracted weights, second date, status
// completed. A weighing already completed or cancelled is left as it is and reported as a failure.
class CompleteWeighingUseCase : public IUseCaseWithParamsForFutureResult<Unit, CompleteWeighingParams> {
public:
    explicit CompleteWeighingUseCase(std::shared_ptr<IWeighingRepository> repository);
    QCoro::Task<Result<Unit>> call(CompleteWeighingParams params) override;

    // The record as it is written: a copy of the given one, completed at `now`.
    static WeighingEntity completed(const CompleteWeighingParams &params, const QDateTime &now);

private:
    std::shared_ptr<IWeighingRepository> _repository;
};
