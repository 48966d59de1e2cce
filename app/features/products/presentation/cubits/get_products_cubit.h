/*
 * Binds the product listing use case to the shared cubit template; unlike the write cubits, its
 * success state carries the loaded list.
 */
#pragma once

#include "core/state/use_case_cubit.h"
#include "features/products/domain/usecases/get_products_use_case.h"

#include <QList>

/* Two successes are equal only when their lists match product by product, dates included. */
struct GetProductsSuccess {
    QList<ProductEntity> products;
    bool operator==(const GetProductsSuccess &) const = default;
};

using GetProductsCubit = UseCaseCubit<GetProductsUseCase, GetProductsSuccess>;
using GetProductsInitial = GetProductsCubit::Initial;
using GetProductsLoading = GetProductsCubit::Loading;
using GetProductsFailure = GetProductsCubit::Failed;
using GetProductsState = GetProductsCubit::State;
