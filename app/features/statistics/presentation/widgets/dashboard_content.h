#pragma once

#include "features/statistics/domain/entities/statistics_entity.h"

#include <QWidget>

class QBoxLayout;

// The dashboard of a loaded StatisticsEntity, from top to bottom: the three period cards (weight,
// count and amount payable), the trend of the last 30 days, the four
// status cards, "Top Produits" beside "Top Clients", and the summary banner.
class DashboardContent : public QWidget {
    Q_OBJECT
public:
    explicit DashboardContent(const StatisticsEntity &statistics, QWidget *parent = nullptr);

    // "3.5%", or "-" when no completed weighing had a refraction.
    static QString refractionText(const std::optional<double> &averageRefraction);

private:
    QBoxLayout *_buildPeriodCards(const StatisticsEntity &statistics);
    QBoxLayout *_buildStatusCards(const StatisticsEntity &statistics);
    QBoxLayout *_buildTopLists(const StatisticsEntity &statistics);
};
