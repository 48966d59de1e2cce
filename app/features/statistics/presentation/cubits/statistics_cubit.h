#pragma once

#include "core/state/use_case_cubit.h"
#include "features/statistics/domain/usecases/get_statistics_use_case.h"

struct StatisticsSuccess {
    StatisticsEntity statistics;
    bool operator==(const StatisticsSuccess &) const = default;
};

// The dashboard's figures: Loading at each load, then Success or Failure. Loading always comes
// between two results, so two equal successes in a row are both published.
class StatisticsCubit : public UseCaseCubit<GetStatisticsUseCase, StatisticsSuccess> {
public:
    using UseCaseCubit::UseCaseCubit;

    QCoro::Task<> loadStatistics() { return call(); }
};

using StatisticsInitial = StatisticsCubit::Initial;
using StatisticsLoading = StatisticsCubit::Loading;
using StatisticsFailure = StatisticsCubit::Failed;
using StatisticsState = StatisticsCubit::State;
