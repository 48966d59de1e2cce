/*
 * Builds the update cubit from the shared UseCaseCubit template and gives its states feature
 * names.
 */
#pragma once

#include "core/state/use_case_cubit.h"
#include "features/farmers/domain/usecases/update_farmer_use_case.h"

/* It does not carry the updated farmer, only the fact of success. */
struct UpdateFarmerSuccess { bool operator==(const UpdateFarmerSuccess &) const = default; };

using UpdateFarmerCubit = UseCaseCubit<UpdateFarmerUseCase, UpdateFarmerSuccess>;
using UpdateFarmerInitial = UpdateFarmerCubit::Initial;
using UpdateFarmerLoading = UpdateFarmerCubit::Loading;
using UpdateFarmerFailed = UpdateFarmerCubit::Failed;
using UpdateFarmerState = UpdateFarmerCubit::State;
