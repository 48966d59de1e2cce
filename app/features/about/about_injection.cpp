/*
 * Registers the factory for the about page, which takes its dependencies from the service locator
 * when it runs.
 */
#include "core/dependencies/injection_container.h"

#include "core/common/app_page_registry.h"
#include "core/database/app_database.h"
#include "core/dependencies/service_locator.h"
#include "features/about/presentation/about_page.h"
#include "features/integrity/presentation/integrity_cubit.h"

void wiring::_initAboutFeature()
{
    AppPageRegistry::instance().registerView(AppPage::about, [] {
        const std::shared_ptr<AppDatabase> database = sl.get<AppDatabase>();
        // The lambda shares ownership of the database and resolves the path at each call.
        return new AboutPage(AboutPage::Sources{[database] { return database->resolvedFilePath(); }, sl.get<IntegrityCubit>()});
    });
}
