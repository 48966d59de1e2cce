/*
 * Sets the contract between the product use cases and storage: each operation is an awaitable task
 * whose Result holds the value or a failure, with Unit where success carries no data.
 */
#pragma once

#include "core/utils/result.h"
#include "features/products/domain/entities/product_entity.h"

#include <QCoro/QCoroTask>
#include <QList>

// The products, with every store error turned into a failure.
class IProductRepository {
public:
    virtual ~IProductRepository() = default;
    virtual QCoro::Task<Result<QList<ProductEntity>>> getProducts() = 0;
    virtual QCoro::Task<Result<Unit>> createProduct(ProductEntity product) = 0;
    virtual QCoro::Task<Result<Unit>> updateProduct(ProductEntity product) = 0;
    virtual QCoro::Task<Result<Unit>> deleteProduct(qint64 id) = 0;
};
