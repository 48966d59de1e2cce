/*
 * Binds the create use case to the shared cubit template and gives its states short names for the
 * widgets that observe them.
 */
#pragma once

#include "core/state/use_case_cubit.h"
#include "features/products/domain/usecases/create_product_use_case.h"

/* Without members, any two values compare equal. */
struct CreateProductSuccess { bool operator==(const CreateProductSuccess &) const = default; };

using CreateProductCubit = UseCaseCubit<CreateProductUseCase, CreateProductSuccess>;
using CreateProductInitial = CreateProductCubit::Initial;
using CreateProductLoading = CreateProductCubit::Loading;
using CreateProductFailed = CreateProductCubit::Failed;
using CreateProductState = CreateProductCubit::State;
