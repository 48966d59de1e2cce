#include "core/dependencies/injection_container.h"

#include "core/common/app_page_registry.h"
#include "features/parametrages/presentation/parametrages_screen.h"
#include "features/parametrages/presentation/parametrages_tab.h"

void wiring::_initParametragesFeature()
{
    AppPageRegistry::instance().registerView(AppPage::parametrages, [] { return new ParametragesScreen(); });
    // The "Autres" tab is the backups feature's (_initBackupsFeature).
}
