/*
 * Builds the creation cubit from the shared UseCaseCubit template and gives its states feature
 * names.
 */
#pragma once

#include "core/state/use_case_cubit.h"
#include "features/farmers/domain/usecases/create_farmer_use_case.h"

/* It has no fields, so two values are equal. */
struct CreateFarmerSuccess { bool operator==(const CreateFarmerSuccess &) const = default; };

using CreateFarmerCubit = UseCaseCubit<CreateFarmerUseCase, CreateFarmerSuccess>;
using CreateFarmerInitial = CreateFarmerCubit::Initial;
using CreateFarmerLoading = CreateFarmerCubit::Loading;
using CreateFarmerFailed = CreateFarmerCubit::Failed;
using CreateFarmerState = CreateFarmerCubit::State;
