/*
 * Implements the product repository contract over the data source interface, which is only forward
 * declared here, so including this header does not bring in the data layer. The concrete store is
 * chosen by whoever constructs it.
 */
#pragma once

#include "features/products/domain/repositories/i_product_repository.h"

#include <memory>

class IProductLocalDataSource;

class ProductRepository : public IProductRepository {
public:
    explicit ProductRepository(std::shared_ptr<IProductLocalDataSource> localDataSource);

    QCoro::Task<Result<QList<ProductEntity>>> getProducts() override;
    QCoro::Task<Result<Unit>> createProduct(ProductEntity product) override;
    QCoro::Task<Result<Unit>> updateProduct(ProductEntity product) override;
    QCoro::Task<Result<Unit>> deleteProduct(qint64 id) override;

private:
    std::shared_ptr<IProductLocalDataSource> _localDataSource;
};
