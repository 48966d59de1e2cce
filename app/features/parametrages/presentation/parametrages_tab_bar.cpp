/*
 * Builds the settings tabs and fills them on demand. Each tab starts as an empty slot widget with
 * a layout, and the registry supplies the real view when the tab becomes current. Whether a slot's
 * layout holds an item is the only record of what has been built, so nothing else may be added to
 * a slot.
 */
#include "features/parametrages/presentation/parametrages_tab_bar.h"

#include "core/common/app_icon.h"
#include "core/common/app_theme.h"
#include "features/parametrages/presentation/parametrages_tab.h"

#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

struct ParametragesTabTitle {
    ParametragesTab tab;
    QString text;
    QString icon;
};

// The position in this list is also the tab's index in the widget: _buildTabView uses it to find
// which view to ask for. Reordering the entries moves title, icon and view together.
const QList<ParametragesTabTitle> &parametragesTabs()
{
    static const QList<ParametragesTabTitle> tabs{
        {ParametragesTab::infosEntreprise, QStringLiteral("Infos Entreprise"), QStringLiteral("business")},
        {ParametragesTab::cfp, QStringLiteral("CFP"), QStringLiteral("format_align_left")},
        {ParametragesTab::produits, QStringLiteral("Produits"), QStringLiteral("shopping_bag")},
        {ParametragesTab::contenantPesee, QStringLiteral("Contenant Pesée"), QStringLiteral("scale")},
        {ParametragesTab::configCom, QStringLiteral("Config Com"), QStringLiteral("settings")},
        {ParametragesTab::autres, QStringLiteral("Autres"), QStringLiteral("more_horiz")},
    };
    return tabs;
}

} // namespace

ParametragesTabBar::ParametragesTabBar(QWidget *parent) : QWidget(parent), _tabs(new QTabWidget(this))
{
    setObjectName(QStringLiteral("ParametragesTabBar"));
    const QColor primary = QColor::fromRgba(AppTheme::primaryColor);

    auto *title = new QLabel(QStringLiteral("Configurations"), this);
    title->setObjectName(QStringLiteral("parametragesTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold; color: %1; padding: 12px 16px;")
                             .arg(AppTheme::css(AppTheme::primaryColor)));

    _tabs->setObjectName(QStringLiteral("parametragesTabs"));
    _tabs->setDocumentMode(true);
    for (const ParametragesTabTitle &tab : parametragesTabs()) {
        // An empty slot per tab; its view comes when the tab is first shown.
        auto *slot = new QWidget();
        slot->setObjectName(QStringLiteral("parametragesTabSlot"));
        auto *slotLayout = new QVBoxLayout(slot);
        slotLayout->setContentsMargins(0, 0, 0, 0);
        _tabs->addTab(slot, AppIcon::icon(tab.icon, primary, 20), tab.text);
    }
    _tabs->setCurrentIndex(0);
    // Called directly because the first tab is already current once added, so setCurrentIndex(0)
    // signals no change, and the connection is only made on the next line.
    _buildTabView(0);
    connect(_tabs, &QTabWidget::currentChanged, this, &ParametragesTabBar::_buildTabView);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addWidget(_tabs, 1);
}

QWidget *ParametragesTabBar::tabView(int index) const
{
    QWidget *slot = _tabs->widget(index);
    // The tab widget returns null for an index out of range, which gives the same answer as a tab
    // not yet built.
    if (!slot || slot->layout()->count() == 0) {
        return nullptr;
    }
    return slot->layout()->itemAt(0)->widget();
}

void ParametragesTabBar::_buildTabView(int index)
{
    // The index may be -1, which Qt sends when no tab is current. The last test keeps a tab's
    // view, and what was typed in it, when the user comes back to it.
    if (index < 0 || index >= parametragesTabs().size() || tabView(index)) {
        return;
    }
    _tabs->widget(index)->layout()->addWidget(ParametragesTabRegistry::instance().build(parametragesTabs().at(index).tab));
}
