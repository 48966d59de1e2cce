/*
 * Fills the settings page with its tab bar, without margins; building the page therefore also
 * builds the bar's first tab.
 */
#include "features/parametrages/presentation/parametrages_screen.h"

#include "features/parametrages/presentation/parametrages_tab_bar.h"

#include <QVBoxLayout>

ParametragesScreen::ParametragesScreen(QWidget *parent) : QWidget(parent), _tabBar(new ParametragesTabBar(this))
{
    setObjectName(QStringLiteral("ParametragesScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_tabBar);
}
