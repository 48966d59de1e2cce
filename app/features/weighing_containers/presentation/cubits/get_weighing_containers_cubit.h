/*
 * Ties the use case that lists the containers to the generic cubit and names its states for the
 * code that displays them.
 */
#pragma once

#include "core/state/use_case_cubit.h"
#include "features/weighing_containers/domain/usecases/get_weighing_containers_use_case.h"

#include <QList>

struct GetWeighingContainersSuccess {
    QList<WeighingContainerEntity> containers;
    /* Equality covers the containers and their order, so the same records in another order make a
       different state. */
    bool operator==(const GetWeighingContainersSuccess &) const = default;
};

using GetWeighingContainersCubit = UseCaseCubit<GetWeighingContainersUseCase, GetWeighingContainersSuccess>;
using GetWeighingContainersInitial = GetWeighingContainersCubit::Initial;
using GetWeighingContainersLoading = GetWeighingContainersCubit::Loading;
using GetWeighingContainersFailure = GetWeighingContainersCubit::Failed;
using GetWeighingContainersState = GetWeighingContainersCubit::State;
