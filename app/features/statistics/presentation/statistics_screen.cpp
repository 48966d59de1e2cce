/*
 * Builds the statistics page around a shared statistics cubit and a list tab made elsewhere. The
 * constructor hands the cubit to a new dashboard tab, adds the ready list beside it and then asks
 * the cubit to load. The refresh button runs the same load and then the list's reload callback, if
 * there is one, so the page never touches the list's data itself.
 */
#include "features/statistics/presentation/statistics_screen.h"

#include "core/common/app_icon.h"
#include "core/common/app_label.h"
#include "core/common/app_theme.h"
#include "core/common/record_table_view.h"
#include "features/statistics/presentation/dashboard_tab.h"

#include <QHBoxLayout>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

StatisticsScreen::StatisticsScreen(std::shared_ptr<StatisticsCubit> statistics, QWidget *listTab, std::function<void()> reloadList,
                                   QWidget *parent)
    : QWidget(parent), _statistics(std::move(statistics)), _reloadList(std::move(reloadList)), _tabs(new QTabWidget(this))
{
    setObjectName(QStringLiteral("StatisticsScreen"));
    const QColor primary = QColor::fromRgba(AppTheme::primaryColor);
    _tabs->setObjectName(QStringLiteral("statisticsTabs"));
    // The parameter was moved into _statistics and is now null, so the member is what the
    // dashboard tab must receive.
    _tabs->addTab(new DashboardTab(_statistics), AppIcon::icon(QStringLiteral("dashboard"), primary, 20),
                  QStringLiteral("Tableau de bord"));
    // addTab() reparents the page, so the tab widget owns listTab from here on.
    _tabs->addTab(listTab, AppIcon::icon(QStringLiteral("list"), primary, 20), QStringLiteral("Liste des pesees"));
    _tabs->setCurrentIndex(0);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addWidget(_buildTopBar());
    layout->addWidget(_tabs, 1);
    _statistics->loadStatistics();
}

QWidget *StatisticsScreen::_buildTopBar()
{
    auto *bar = new QWidget(this);
    auto *title = new AppLabel(QStringLiteral("Statistiques"), bar);
    title->setObjectName(QStringLiteral("statisticsTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: 700;"));
    auto *refresh = RecordTableView::actionButton(QStringLiteral("refresh"), QColor::fromRgba(AppTheme::primaryColor),
                                                  QStringLiteral("Actualiser"), QStringLiteral("refreshStatisticsButton"), bar);
    connect(refresh, &QToolButton::clicked, this, [this] { _refresh(); });
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addStretch();
    layout->addWidget(refresh);
    return bar;
}

void StatisticsScreen::_refresh()
{
    _statistics->loadStatistics();
    // Calling an empty std::function throws std::bad_function_call, so without a callback the
    // refresh stops at the figures.
    if (_reloadList) {
        _reloadList();
    }
}
