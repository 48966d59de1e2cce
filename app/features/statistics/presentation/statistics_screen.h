#pragma once

#include "features/statistics/presentation/cubits/statistics_cubit.h"

#include <QWidget>

#include <functional>
#include <memory>

class QTabWidget;

// The "Statistiques" page: its title with a refresh button that reloads both tabs, then the tabs
// "Tableau de bord" (the figures, loaded as the page opens) and "Liste des pesees" (the list of
// weighings, given ready with the way to reload it).
class StatisticsScreen : public QWidget {
    Q_OBJECT
public:
    StatisticsScreen(std::shared_ptr<StatisticsCubit> statistics, QWidget *listTab, std::function<void()> reloadList,
                     QWidget *parent = nullptr);

    StatisticsCubit *statisticsCubit() const { return _statistics.get(); }

private:
    QWidget *_buildTopBar();
    void _refresh();

    std::shared_ptr<StatisticsCubit> _statistics;
    std::function<void()> _reloadList;
    QTabWidget *_tabs;
};
