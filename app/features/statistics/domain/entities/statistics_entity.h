#pragma once

#include "features/statistics/domain/entities/daily_total.h"
#include "features/statistics/domain/entities/farmer_stat.h"
#include "features/statistics/domain/entities/product_stat.h"

#include <QList>

#include <optional>

// The dashboard's figures: net weights (kg) of the weighings completed today, this week, this month
// and ever, the number of weighings in each status, the five products and producers with the most
// net weight (largest first) and the mean refraction (percent) of those that had one.
struct StatisticsEntity {
    double todayWeight = 0.0;
    qint64 todayCount = 0;
    double weekWeight = 0.0;
    qint64 weekCount = 0;
    double monthWeight = 0.0;
    qint64 monthCount = 0;
    double totalWeight = 0.0;
    qint64 completedCount = 0;
    qint64 pendingCount = 0;
    qint64 cancelledCount = 0;
    QList<ProductStat> topProducts;
    QList<FarmerStat> topFarmers;
    std::optional<double> averageRefraction;
    // Amounts payable of the weighings completed today, this week and this month, in whole FCFA:
    // the sum of the rounded amounts of those that have one.
    qint64 todayAmount = 0;
    qint64 weekAmount = 0;
    qint64 monthAmount = 0;
    // The trend: the last 30 local days, oldest first, today last; a day without weighing is 0.
    QList<DailyTotal> lastDays;

    bool operator==(const StatisticsEntity &) const = default;
};
