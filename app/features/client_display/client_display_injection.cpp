#include "core/dependencies/injection_container.h"

#include "core/dependencies/service_locator.h"
#include "core/platform/platform_services.h"
#include "features/client_display/data/client_display_service.h"

// One service is the live weight's display and the window that the log-in opens.
void wiring::_initClientDisplayFeature()
{
    sl.registerSingle<ClientDisplayService>(
        [] { return std::make_shared<ClientDisplayService>(PlatformServices::instance().secondWindowFacility()); });
    sl.registerSingle<IWeightDisplay>([] { return sl.get<ClientDisplayService>(); });
    sl.registerSingle<IClientWindow>([] { return sl.get<ClientDisplayService>(); });
}
