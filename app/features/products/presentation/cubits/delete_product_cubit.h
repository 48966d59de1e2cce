/*
 * Binds the delete use case to the shared cubit template and gives its states short names for the
 * widgets that observe them.
 */
#pragma once

#include "core/state/use_case_cubit.h"
#include "features/products/domain/usecases/delete_product_use_case.h"

/* Without members, any two values compare equal. */
struct DeleteProductSuccess { bool operator==(const DeleteProductSuccess &) const = default; };

using DeleteProductCubit = UseCaseCubit<DeleteProductUseCase, DeleteProductSuccess>;
using DeleteProductInitial = DeleteProductCubit::Initial;
using DeleteProductLoading = DeleteProductCubit::Loading;
using DeleteProductFailed = DeleteProductCubit::Failed;
using DeleteProductState = DeleteProductCubit::State;
