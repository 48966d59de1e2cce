#pragma once

#include "features/statistics/domain/entities/statistics_entity.h"

#include <QFrame>

// "Total cumule" on a dark green gradient: the total net weight, the number of completed weighings
// and their mean net weight.
class DashboardSummaryBanner : public QFrame {
    Q_OBJECT
public:
    explicit DashboardSummaryBanner(const StatisticsEntity &statistics, QWidget *parent = nullptr);

    // "Poids moyen: 200.0 kg"; with no completed weighing "Poids moyen: 0 kg".
    static QString averageText(double totalWeight, qint64 completedCount);
};
