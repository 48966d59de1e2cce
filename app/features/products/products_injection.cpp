/*
 * Registers the product feature with the service locator from the store up to the view: data
 * source, repository, use cases, cubits, then the settings tab. Each layer names the interface or
 * type it is built on, so a new operation needs its use case and its cubit added here.
 */
#include "core/dependencies/injection_container.h"

#include "core/database/app_database.h"
#include "core/dependencies/registration.h"
#include "core/dependencies/service_locator.h"
#include "features/parametrages/presentation/parametrages_tab.h"
#include "features/products/data/datasources/product_local_data_source.h"
#include "features/products/data/repositories/product_repository.h"
#include "features/products/presentation/widgets/product_infos_config.h"

void wiring::_initProductsFeature()
{
    // Registered under the interface, so the repository does not depend on the concrete store.
    registerSingleOn<IProductLocalDataSource, ProductLocalDataSource, AppDatabase>();
    registerSingleOn<IProductRepository, ProductRepository, IProductLocalDataSource>();

    registerRepositoryUseCase<GetProductsUseCase>();
    registerRepositoryUseCase<CreateProductUseCase>();
    registerRepositoryUseCase<UpdateProductUseCase>();
    registerRepositoryUseCase<DeleteProductUseCase>();

    registerUseCaseCubit<GetProductsCubit>();
    registerUseCaseCubit<CreateProductCubit>();
    registerUseCaseCubit<UpdateProductCubit>();
    registerUseCaseCubit<DeleteProductCubit>();

    // The cubits are fetched inside the factory, so they are resolved when the tab is built and
    // not during registration.
    ParametragesTabRegistry::instance().registerView(ParametragesTab::produits, [] {
        return new ProductInfosConfig({sl.get<GetProductsCubit>(), sl.get<CreateProductCubit>(), sl.get<UpdateProductCubit>(),
                                       sl.get<DeleteProductCubit>()});
    });
}
