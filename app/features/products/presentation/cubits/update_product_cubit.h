/*
 * Binds the update use case to the shared cubit template and gives its states short names for the
 * widgets that observe them.
 */
#pragma once

#include "core/state/use_case_cubit.h"
#include "features/products/domain/usecases/update_product_use_case.h"

/* Without members, any two values compare equal. */
struct UpdateProductSuccess { bool operator==(const UpdateProductSuccess &) const = default; };

using UpdateProductCubit = UseCaseCubit<UpdateProductUseCase, UpdateProductSuccess>;
using UpdateProductInitial = UpdateProductCubit::Initial;
using UpdateProductLoading = UpdateProductCubit::Loading;
using UpdateProductFailed = UpdateProductCubit::Failed;
using UpdateProductState = UpdateProductCubit::State;
