/*
 * Offers the pending weighings to the screens as observable states: the generic use case cubit
 * runs the query, and the success state holds the whole list, so two successes are equal only when
 * their lists are.
 */
#pragma once

#include "core/state/use_case_cubit.h"
#include "features/weighings/domain/usecases/get_pending_weighings_use_case.h"

#include <QList>

struct GetPendingWeighingsSuccess {
    QList<WeighingEntity> weighings;
    bool operator==(const GetPendingWeighingsSuccess &) const = default;
};

using GetPendingWeighingsCubit = UseCaseCubit<GetPendingWeighingsUseCase, GetPendingWeighingsSuccess>;
using GetPendingWeighingsInitial = GetPendingWeighingsCubit::Initial;
using GetPendingWeighingsLoading = GetPendingWeighingsCubit::Loading;
using GetPendingWeighingsFailure = GetPendingWeighingsCubit::Failed;
using GetPendingWeighingsState = GetPendingWeighingsCubit::State;
