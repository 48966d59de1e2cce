/*
 * Ties the create use case to the generic cubit and gives its states names of their own, so that
 * listeners can refer to them without spelling out the template.
 */
#pragma once

#include "core/state/use_case_cubit.h"
#include "features/weighing_containers/domain/usecases/create_weighing_container_use_case.h"

// Carries the stored container, with the id the database gave it.
struct CreateWeighingContainerSuccess {
    WeighingContainerEntity container;
    // Compares the whole container, so two successes that differ only in id are different states.
    bool operator==(const CreateWeighingContainerSuccess &) const = default;
};

using CreateWeighingContainerCubit = UseCaseCubit<CreateWeighingContainerUseCase, CreateWeighingContainerSuccess>;
using CreateWeighingContainerInitial = CreateWeighingContainerCubit::Initial;
using CreateWeighingContainerLoading = CreateWeighingContainerCubit::Loading;
using CreateWeighingContainerFailure = CreateWeighingContainerCubit::Failed;
using CreateWeighingContainerState = CreateWeighingContainerCubit::State;
