/*
 * Declares the repository that stands between the use cases and the local data source, giving each
 * operation a Result as its outcome.
 */
#pragma once

#include "features/weighing_containers/domain/repositories/i_weighing_container_repository.h"

#include <memory>

class IWeighingContainerLocalDataSource;

class WeighingContainerRepository : public IWeighingContainerRepository {
public:
    explicit WeighingContainerRepository(std::shared_ptr<IWeighingContainerLocalDataSource> localDataSource);

    QCoro::Task<Result<QList<WeighingContainerEntity>>> getWeighingContainers() override;
    QCoro::Task<Result<WeighingContainerEntity>> createWeighingContainer(WeighingContainerEntity container) override;
    QCoro::Task<Result<Unit>> updateWeighingContainer(WeighingContainerEntity container) override;
    QCoro::Task<Result<Unit>> deleteWeighingContainer(qint64 id) override;

private:
    /* Held through the interface, so another store can be passed to the constructor without
       changing this class. */
    std::shared_ptr<IWeighingContainerLocalDataSource> _localDataSource;
};
