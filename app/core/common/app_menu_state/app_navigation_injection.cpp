#include "core/dependencies/injection_container.h"

#include "core/common/app_menu_state/app_menu_cubit.h"
#include "core/common/app_page_registry.h"
#include "core/dependencies/service_locator.h"

#include <QWidget>

void wiring::_initAppNavigation()
{
    sl.registerPerRequest<AppMenuCubit>([] { return std::make_shared<AppMenuCubit>(); });
    AppPageRegistry::instance().registerView(AppPage::about, [] {
        auto *empty = new QWidget();
        empty->setObjectName(QStringLiteral("AboutPage"));
        return empty;
    });
}
