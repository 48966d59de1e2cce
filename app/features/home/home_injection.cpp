/*
 * Wires the home page: a factory for its cubit and a builder for its view. Dependencies are looked
 * up inside the lambdas, so they are resolved when a cubit or page is made, not during wiring.
 */
#include "core/dependencies/injection_container.h"

#include "core/common/app_menu_state/app_menu_items.h"
#include "core/common/app_menu_state/page_menu_scope.h"
#include "core/common/app_page_registry.h"
#include "core/dependencies/service_locator.h"
#include "features/authentication/presentation/cubit/auth_cubit.h"
#include "features/home/presentation/home_screen.h"
// The weighing journal's integrity line
#include "features/integrity/presentation/integrity_banner.h"

namespace {

// Read each time a page is built, so the entries follow the user of that moment. Without a user
// the list is empty and no quick action finds its entry.
QList<AppMenuItem> menuItemsOfTheUser()
{
    const std::optional<UserEntity> user = sl.get<AuthCubit>()->currentUser();
    return user ? getMenuItemsForRole(user->role) : QList<AppMenuItem>();
}

} // namespace

void wiring::_initHomeFeature()
{
    // The weighing journal's verification, whose line the page shows.
    _initIntegrityFeature();
    sl.registerPerRequest<HomeCubit>([] {
        return std::make_shared<HomeCubit>(sl.get<IWeighingRepository>(), sl.get<GetCompanySettingsUseCase>(), sl.get<Clock>());
    });
    AppPageRegistry::instance().registerView(AppPage::home, [] {
        return new HomeScreen({sl.get<HomeCubit>(), sl.get<Clock>(), PageMenuScope::current(), menuItemsOfTheUser(),
                               new IntegrityBanner(sl.get<IntegrityCubit>())});
    });
}
