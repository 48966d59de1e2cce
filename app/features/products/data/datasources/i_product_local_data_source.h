#pragma once

#include "features/products/domain/entities/product_entity.h"

#include <QCoro/QCoroTask>
#include <QList>

// The products in the local database. Every operation raises LocalStorageException only.
class IProductLocalDataSource {
public:
    virtual ~IProductLocalDataSource() = default;
    virtual QCoro::Task<QList<ProductEntity>> getProducts() = 0;
    virtual QCoro::Task<> createProduct(ProductEntity product) = 0;
    virtual QCoro::Task<> updateProduct(ProductEntity product) = 0;
    virtual QCoro::Task<> deleteProduct(qint64 id) = 0;
};
