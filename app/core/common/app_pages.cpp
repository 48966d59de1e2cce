/*
 * Picks the widget class for a menu page and creates it without a parent.
 */
#include "core/common/app_pages.h"

#include "core/common/placeholder_page.h"
#include "features/clients/presentation/clients_screen.h"
#include "features/parametrages/presentation/parametrages_screen.h"

#include <QWidget>

QWidget *buildAppPage(AppPage page)
{
    switch (page) {
    case AppPage::clients:
        return new ClientsScreen();
    case AppPage::parametrages:
        return new ParametragesScreen();
    case AppPage::about: {
        auto *empty = new QWidget();
        empty->setObjectName(QStringLiteral("AboutPage"));
        return empty;
    }
    // Listed by name rather than under a default, so the compiler can warn when a new AppPage
    // value has no case.
    case AppPage::home:
    case AppPage::pesee:
    case AppPage::statistics:
        break;
    }
    return new PlaceholderPage();
}
