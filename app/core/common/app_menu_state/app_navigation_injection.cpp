/*
 * Registers the menu state holder per request, with a factory that builds a new one.
 */
#include "core/dependencies/injection_container.h"

#include "core/common/app_menu_state/app_menu_cubit.h"
#include "core/dependencies/service_locator.h"

void wiring::_initAppNavigation()
{
    sl.registerPerRequest<AppMenuCubit>([] { return std::make_shared<AppMenuCubit>(); });
}
