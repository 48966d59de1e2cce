#pragma once

#include "core/usecases/usecase.h"
#include "core/utils/clock.h"
#include "features/statistics/domain/entities/statistics_entity.h"
#include "features/weighings/domain/repositories/i_weighing_repository.h"

#include <QList>

#include <memory>

// The dashboard's figures at the clock's moment. The database adds up the weighings
// (IWeighingRepository::getWeighingAggregates) exactly as _calculateStatistics does over the list
// of every weighing, which stays the definition of each figure.
class GetStatisticsUseCase : public IUseCaseNoParamsForFutureResult<StatisticsEntity> {
public:
    // The name under which weighings without producer or product name are counted.
    static constexpr const char *unnamed = "Non specifie";
    static constexpr int topCount = 5;

    GetStatisticsUseCase(std::shared_ptr<IWeighingRepository> repository, std::shared_ptr<Clock> clock);

    QCoro::Task<Result<StatisticsEntity>> call() override;

    // Every figure from every weighing, at the moment `now`.
    static StatisticsEntity _calculateStatistics(const QList<WeighingEntity> &weighings, const QDateTime &now);
    // The same figures from the totals the database computed for the moment `now`.
    static StatisticsEntity _fromAggregates(const WeighingAggregates &totals, const QDateTime &now);
    static WeighingAggregatesRequest _requestAt(const QDateTime &now);

private:
    std::shared_ptr<IWeighingRepository> _repository;
    std::shared_ptr<Clock> _clock;
};
