#include "core/dependencies/injection_container.h"

#include "core/common/app_page_registry.h"
#include "features/parametrages/presentation/parametrages_screen.h"

void wiring::_initParametragesFeature()
{
    AppPageRegistry::instance().registerPage(AppPage::parametrages, [] { return new ParametragesScreen(); });
}
