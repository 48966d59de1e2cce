/*
 * Builds the list cubit from the shared UseCaseCubit template; here the success state carries the
 * farmers read.
 */
#pragma once

#include "core/state/use_case_cubit.h"
#include "features/farmers/domain/usecases/get_farmers_use_case.h"

#include <QList>

struct GetFarmersSuccess {
    QList<FarmerEntity> farmers;
    /* Compares the lists element by element, so a different order makes the states unequal. */
    bool operator==(const GetFarmersSuccess &) const = default;
};

using GetFarmersCubit = UseCaseCubit<GetFarmersUseCase, GetFarmersSuccess>;
using GetFarmersInitial = GetFarmersCubit::Initial;
using GetFarmersLoading = GetFarmersCubit::Loading;
using GetFarmersFailure = GetFarmersCubit::Failed;
using GetFarmersState = GetFarmersCubit::State;
