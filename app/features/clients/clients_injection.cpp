/*
 * Registers a factory for the clients page; the screen is built and its four cubits are fetched
 * when the factory runs, not at registration.
 */
#include "core/dependencies/injection_container.h"

#include "core/common/app_page_registry.h"
#include "core/dependencies/service_locator.h"
#include "features/clients/presentation/clients_screen.h"

void wiring::_initClientsFeature()
{
    AppPageRegistry::instance().registerView(AppPage::clients, [] {
        return new ClientsScreen({sl.get<GetFarmersCubit>(), sl.get<CreateFarmerCubit>(), sl.get<UpdateFarmerCubit>(),
                                  sl.get<DeleteFarmerCubit>()});
    });
}
