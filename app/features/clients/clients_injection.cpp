#include "core/dependencies/injection_container.h"

#include "core/common/app_page_registry.h"
#include "features/clients/presentation/clients_screen.h"

void _initClientsFeature()
{
    AppPageRegistry::instance().registerPage(AppPage::clients, [] { return new ClientsScreen(); });
}
