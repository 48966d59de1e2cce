/*
 * Ties the delete use case to the generic cubit and names its states for the code that listens to
 * them.
 */
#pragma once

#include "core/state/use_case_cubit.h"
#include "features/weighing_containers/domain/usecases/delete_weighing_container_use_case.h"

/* Carries nothing, since a deletion has no result to show; any two of these compare equal. */
struct DeleteWeighingContainerSuccess { bool operator==(const DeleteWeighingContainerSuccess &) const = default; };

using DeleteWeighingContainerCubit = UseCaseCubit<DeleteWeighingContainerUseCase, DeleteWeighingContainerSuccess>;
using DeleteWeighingContainerInitial = DeleteWeighingContainerCubit::Initial;
using DeleteWeighingContainerLoading = DeleteWeighingContainerCubit::Loading;
using DeleteWeighingContainerFailure = DeleteWeighingContainerCubit::Failed;
using DeleteWeighingContainerState = DeleteWeighingContainerCubit::State;
