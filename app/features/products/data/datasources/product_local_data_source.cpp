/*
 * Carries out product operations on the shared AppDatabase, mapping its rows to ProductEntity on
 * reads and filling a ProductsCompanion on writes. Each operation is a coroutine lambda handed to
 * guardStoreCall, so the errors thrown here and those from the database leave by the same route.
 * The lambdas hold a raw pointer to this object, so it has to outlive the tasks it returns.
 */
#include "features/products/data/datasources/product_local_data_source.h"

#include "core/database/app_database.h"
#include "core/errors/local_storage_exception.h"
#include "core/errors/store_error_wrapping.h"

ProductLocalDataSource::ProductLocalDataSource(std::shared_ptr<AppDatabase> database) : _database(std::move(database)) {}

ProductEntity ProductLocalDataSource::toEntity(const Product &row)
{
    // Fields are matched by position, so this order has to follow the declaration order in
    // ProductEntity.
    return ProductEntity{row.id, row.name, row.code, row.unitPrice, row.unit, row.isActive, row.createdAt, row.updatedAt};
}

QCoro::Task<QList<ProductEntity>> ProductLocalDataSource::getProducts()
{
    return guardStoreCall([this]() -> QCoro::Task<QList<ProductEntity>> {
        const QList<Product> rows = co_await _database->getAllProducts();
        QList<ProductEntity> entities;
        entities.reserve(rows.size());
        for (const Product &row : rows) {
            entities.append(toEntity(row));
        }
        co_return entities;
    });
}

QCoro::Task<> ProductLocalDataSource::createProduct(ProductEntity product)
{
    // This method is not itself a coroutine, so its parameter ends when the task is returned; the
    // closure therefore takes the product over.
    return guardStoreCall([this, product = std::move(product)]() -> QCoro::Task<> {
        // The id and both dates of the entity are not passed on when inserting.
        ProductsCompanion change;
        change.name = product.name;
        change.code = product.code;
        change.unitPrice = product.unitPrice;
        change.unit = product.unit;
        change.isActive = product.isActive;
        co_await _database->insertProduct(change);
    });
}

QCoro::Task<> ProductLocalDataSource::updateProduct(ProductEntity product)
{
    return guardStoreCall([this, product = std::move(product)]() -> QCoro::Task<> {
        if (!product.id) {
            throw LocalStorageException(QStringLiteral("Product ID is required for update"), 400);
        }
        // remote_id, sync_status and created_at stay absent so the row keeps them.
        ProductsCompanion change;
        change.id = *product.id;
        change.name = product.name;
        change.code = product.code;
        change.unitPrice = product.unitPrice;
        change.unit = product.unit;
        change.isActive = product.isActive;
        // The moment of the edit is written, whatever updatedAt the entity carries.
        change.updatedAt = std::optional<QDateTime>(QDateTime::currentDateTime());
        co_await _database->updateProduct(change);
    });
}

QCoro::Task<> ProductLocalDataSource::deleteProduct(qint64 id)
{
    return guardStoreCall([this, id]() -> QCoro::Task<> {
        const int deleted = co_await _database->deleteProduct(id);
        // No deleted row means that no product had this id, which is reported as an error and not
        // as a success.
        if (deleted == 0) {
            throw LocalStorageException(QStringLiteral("Product not found"), 404);
        }
    });
}
