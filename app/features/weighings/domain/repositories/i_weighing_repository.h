#pragma once

#include "core/utils/result.h"
#include "features/weighings/domain/entities/weighing_entity.h"
#include "features/weighings/domain/entities/weighings_filter.h"

#include <QCoro/QCoroTask>
#include <QList>

// The weighings, with every store error turned into a failure.
class IWeighingRepository {
public:
    virtual ~IWeighingRepository() = default;
    virtual QCoro::Task<Result<QList<WeighingEntity>>> getAllWeighings() = 0;
    virtual QCoro::Task<Result<QList<WeighingEntity>>> getPendingWeighings() = 0;
    // The weighings that pass the filter, in the list's order (WeighingsFilterRules::apply).
    virtual QCoro::Task<Result<QList<WeighingEntity>>> getFilteredWeighings(WeighingsFilter filter) = 0;
    virtual QCoro::Task<Result<qint64>> createWeighing(WeighingEntity weighing) = 0;
    virtual QCoro::Task<Result<Unit>> updateWeighing(WeighingEntity weighing) = 0;
    // Writes a completed weighing only while the stored one is still in progress.
    virtual QCoro::Task<Result<Unit>> completeWeighing(WeighingEntity weighing) = 0;
    virtual QCoro::Task<Result<QString>> generateWeighingCode() = 0;
    // Home page: the weighings a summary of the day from dayStart needs, so that it equals the one
    // drawn from every weighing: every one in progress, every one completed at or after dayStart
    // and the 5 latest completed ones, in ascending row id.
    virtual QCoro::Task<Result<QList<WeighingEntity>>> getDaySummaryWeighings(QDateTime dayStart) = 0;
};
