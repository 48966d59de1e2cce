/*
 * Builds the deletion cubit from the shared UseCaseCubit template and gives its states feature
 * names.
 */
#pragma once

#include "core/state/use_case_cubit.h"
#include "features/farmers/domain/usecases/delete_farmer_use_case.h"

/* It does not say which id was deleted. */
struct DeleteFarmerSuccess { bool operator==(const DeleteFarmerSuccess &) const = default; };

using DeleteFarmerCubit = UseCaseCubit<DeleteFarmerUseCase, DeleteFarmerSuccess>;
using DeleteFarmerInitial = DeleteFarmerCubit::Initial;
using DeleteFarmerLoading = DeleteFarmerCubit::Loading;
using DeleteFarmerFailed = DeleteFarmerCubit::Failed;
using DeleteFarmerState = DeleteFarmerCubit::State;
