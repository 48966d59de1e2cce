/*
 * Implements the product store interface over AppDatabase; the row mapping is static, so it can be
 * used without a data source or a database.
 */
#pragma once

#include "features/products/data/datasources/i_product_local_data_source.h"

#include <memory>

class AppDatabase;
struct Product;

class ProductLocalDataSource : public IProductLocalDataSource {
public:
    explicit ProductLocalDataSource(std::shared_ptr<AppDatabase> database);

    QCoro::Task<QList<ProductEntity>> getProducts() override;
    QCoro::Task<> createProduct(ProductEntity product) override;
    QCoro::Task<> updateProduct(ProductEntity product) override;
    QCoro::Task<> deleteProduct(qint64 id) override;

    static ProductEntity toEntity(const Product &row);

private:
    /* Shared ownership keeps the database open to this object for as long as it lives. */
    std::shared_ptr<AppDatabase> _database;
};
