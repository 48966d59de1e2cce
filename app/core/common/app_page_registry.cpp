/*
 * Maps each registered menu page to a factory and builds from it, with a placeholder for the rest.
 */
#include "core/common/app_page_registry.h"

#include "core/common/placeholder_page.h"

#include <QWidget>

AppPageRegistry &AppPageRegistry::instance()
{
    static AppPageRegistry registry;
    return registry;
}

void AppPageRegistry::registerPage(AppPage page, Factory factory)
{
    _factories.insert_or_assign(page, std::move(factory));
}

QWidget *AppPageRegistry::build(AppPage page) const
{
    const auto factory = _factories.find(page);
    // An empty factory counts as none, as calling it would throw.
    if (factory != _factories.end() && factory->second) {
        return factory->second();
    }
    return new PlaceholderPage();
}
