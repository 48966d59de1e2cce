#pragma once

#include "core/common/content_slot.h"
#include "features/statistics/presentation/cubits/statistics_cubit.h"

#include <QWidget>

#include <memory>

// The "Tableau de bord" tab: a progress indicator while the figures load, the error with
// "Reessayer", or the dashboard scrolling vertically.
class DashboardTab : public QWidget {
    Q_OBJECT
public:
    explicit DashboardTab(std::shared_ptr<StatisticsCubit> statistics, QWidget *parent = nullptr);

private:
    QWidget *_buildFailure(const Failure &failure);
    QWidget *_buildDashboard(const StatisticsEntity &statistics);

    std::shared_ptr<StatisticsCubit> _statistics;
    ContentSlot _content;
};
