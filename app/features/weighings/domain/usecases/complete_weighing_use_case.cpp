/*
 * Builds the completed record from the stored weighing and its second weight, then hands it to the
 * repository with the capture details and the user. The repository's task is returned as it is, so
 * its failures reach the caller unchanged.
 */
#include "features/weighings/domain/usecases/complete_weighing_use_case.h"

#include "features/weighings/domain/entities/net_weights.h"

CompleteWeighingUseCase::CompleteWeighingUseCase(std::shared_ptr<IWeighingRepository> repository)
    : _repository(std::move(repository))
{
}

QCoro::Task<Result<Unit>> CompleteWeighingUseCase::call(CompleteWeighingParams params)
{
    // The clock is read once, here, so completed depends only on its arguments and both dates it
    // sets are identical.
    return _repository->completeWeighing(SecondWeighingRecord(completed(params, QDateTime::currentDateTime()), params.secondWeight, params.userId));
}

WeighingEntity CompleteWeighingUseCase::completed(const CompleteWeighingParams &params, const QDateTime &now)
{
    // A missing first weight counts as 0, making the net weight the whole second weight.
    const NetWeights weights = NetWeights::of(params.weighing.weight1.value_or(0.0), params.secondWeight.kilograms, params.refraction);
    WeighingEntity weighing = params.weighing;
    weighing.weight2 = params.secondWeight.kilograms;
    weighing.weighingDate2 = now;
    weighing.netWeight = weights.netWeight;
    if (params.refraction) {
        weighing.refraction = params.refraction;
    }
    if (weights.refractedWeight) {
        weighing.refractedWeight = weights.refractedWeight;
    }
    weighing.status = WeighingStatus::completed;
    weighing.updatedAt = now;
    return weighing;
}
