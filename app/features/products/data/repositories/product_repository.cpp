/*
 * Passes each product operation on to the local data source through BaseRepoMixin::handler, which
 * gives callers a Result to inspect in place of an exception to catch.
 */
#include "features/products/data/repositories/product_repository.h"

#include "core/utils/base_repo_mixin.h"
#include "features/products/data/datasources/i_product_local_data_source.h"

ProductRepository::ProductRepository(std::shared_ptr<IProductLocalDataSource> localDataSource)
    : _localDataSource(std::move(localDataSource))
{
}

QCoro::Task<Result<QList<ProductEntity>>> ProductRepository::getProducts()
{
    // The lambda holds its own copy of the shared pointer, as do those below along with their
    // arguments, so none of them depends on this repository or its parameters staying alive.
    return BaseRepoMixin::handler([store = _localDataSource] { return store->getProducts(); });
}

QCoro::Task<Result<Unit>> ProductRepository::createProduct(ProductEntity product)
{
    return BaseRepoMixin::handler([store = _localDataSource, product] { return store->createProduct(product); });
}

QCoro::Task<Result<Unit>> ProductRepository::updateProduct(ProductEntity product)
{
    return BaseRepoMixin::handler([store = _localDataSource, product] { return store->updateProduct(product); });
}

QCoro::Task<Result<Unit>> ProductRepository::deleteProduct(qint64 id)
{
    return BaseRepoMixin::handler([store = _localDataSource, id] { return store->deleteProduct(id); });
}
