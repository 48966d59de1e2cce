/*
 * Computes the weights and the amount to publish, then runs the use case and turns its success
 * into a state carrying them. The use case derives its net weight from the same function and
 * inputs, so nothing has to be read back.
 */
#include "features/weighings/presentation/cubits/complete_weighing_cubit.h"

#include "features/weighings/domain/entities/amount_payable.h"
#include "features/weighings/domain/entities/net_weights.h"

CompleteWeighingCubit::CompleteWeighingCubit(std::shared_ptr<CompleteWeighingUseCase> useCase)
    : _useCase(std::move(useCase))
{
}

QCoro::Task<> CompleteWeighingCubit::completeWeighing(std::optional<double> refraction, WeighingEntity weighing, CapturedWeight secondWeight,
                                                     std::optional<qint64> userId)
{
    // These figures must be computed before the weighing and the second weight are moved into
    // params below.
    const NetWeights weights = NetWeights::of(weighing.weight1.value_or(0.0), secondWeight.kilograms, refraction);
    const std::optional<qint64> amount =
        AmountPayable::of(weights.refractedWeight.value_or(weights.netWeight), weighing.productPrice, weighing.productUnit);
    CompleteWeighingParams params{refraction, std::move(weighing), std::move(secondWeight), userId};
    // The lambda holds its own copies of the use case pointer and the parameters, so they outlive
    // this function's return.
    return run([useCase = _useCase, params] { return useCase->call(params); },
               [weights, amount](Unit) { return CompleteWeighingSuccess{weights.netWeight, weights.refractedWeight, amount}; });
}
