#pragma once

#include "core/state/use_case_cubit.h"
#include "features/weighings/domain/usecases/void_weighing_use_case.h"

struct VoidWeighingSuccess {
    bool operator==(const VoidWeighingSuccess &) const = default;
};

// Cancels a weighing with its reason (administrators only; the screens offer it to them alone).
using VoidWeighingCubit = UseCaseCubit<VoidWeighingUseCase, VoidWeighingSuccess>;
using VoidWeighingInitial = VoidWeighingCubit::Initial;
using VoidWeighingLoading = VoidWeighingCubit::Loading;
using VoidWeighingFailed = VoidWeighingCubit::Failed;
using VoidWeighingState = VoidWeighingCubit::State;
