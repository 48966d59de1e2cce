#pragma once

#include "features/weighing_containers/domain/entities/weighing_container_entity.h"

#include <QCoro/QCoroTask>
#include <QList>

// The weighing containers in the local database. Errors leave the store as they were raised:
// the repository turns them all into the internal failure.
class IWeighingContainerLocalDataSource {
public:
    virtual ~IWeighingContainerLocalDataSource() = default;
    virtual QCoro::Task<QList<WeighingContainerEntity>> getWeighingContainers() = 0;
    virtual QCoro::Task<WeighingContainerEntity> createWeighingContainer(WeighingContainerEntity container) = 0;
    virtual QCoro::Task<> updateWeighingContainer(WeighingContainerEntity container) = 0;
    // Succeeds whether or not a row had that id.
    virtual QCoro::Task<> deleteWeighingContainer(qint64 id) = 0;
};
