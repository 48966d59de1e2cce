#pragma once

#include "core/usecases/repository_use_case.h"
#include "features/products/domain/repositories/i_product_repository.h"

using UpdateProductUseCase = RepositoryUseCase<&IProductRepository::updateProduct>;
