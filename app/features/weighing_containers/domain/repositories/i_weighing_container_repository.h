#pragma once

#include "core/utils/result.h"
#include "features/weighing_containers/domain/entities/weighing_container_entity.h"

#include <QCoro/QCoroTask>
#include <QList>

// The weighing containers, with every store error turned into a failure.
class IWeighingContainerRepository {
public:
    virtual ~IWeighingContainerRepository() = default;
    virtual QCoro::Task<Result<QList<WeighingContainerEntity>>> getWeighingContainers() = 0;
    // The stored container, carrying the id the database gave it.
    virtual QCoro::Task<Result<WeighingContainerEntity>> createWeighingContainer(WeighingContainerEntity container) = 0;
    virtual QCoro::Task<Result<Unit>> updateWeighingContainer(WeighingContainerEntity container) = 0;
    virtual QCoro::Task<Result<Unit>> deleteWeighingContainer(qint64 id) = 0;
};
