/*
 * Ties the update use case to the generic cubit and names its states for the code that listens to
 * them.
 */
#pragma once

#include "core/state/use_case_cubit.h"
#include "features/weighing_containers/domain/usecases/update_weighing_container_use_case.h"

/* Holds no container: code that needs the new values has to load them again. Any two of these
   compare equal. */
struct UpdateWeighingContainerSuccess { bool operator==(const UpdateWeighingContainerSuccess &) const = default; };

using UpdateWeighingContainerCubit = UseCaseCubit<UpdateWeighingContainerUseCase, UpdateWeighingContainerSuccess>;
using UpdateWeighingContainerInitial = UpdateWeighingContainerCubit::Initial;
using UpdateWeighingContainerLoading = UpdateWeighingContainerCubit::Loading;
using UpdateWeighingContainerFailure = UpdateWeighingContainerCubit::Failed;
using UpdateWeighingContainerState = UpdateWeighingContainerCubit::State;
