/*
 * Declares the container store that works on AppDatabase, which it shares with its other owners.
 * The database and row types are only forward declared, so including this header does not pull in
 * the database's own header.
 */
#pragma once

#include "features/weighing_containers/data/datasources/i_weighing_container_local_data_source.h"

#include <memory>

class AppDatabase;
struct WeighingContainer;

class WeighingContainerLocalDataSource : public IWeighingContainerLocalDataSource {
public:
    explicit WeighingContainerLocalDataSource(std::shared_ptr<AppDatabase> database);

    QCoro::Task<QList<WeighingContainerEntity>> getWeighingContainers() override;
    QCoro::Task<WeighingContainerEntity> createWeighingContainer(WeighingContainerEntity container) override;
    QCoro::Task<> updateWeighingContainer(WeighingContainerEntity container) override;
    QCoro::Task<> deleteWeighingContainer(qint64 id) override;

    /* Needs no instance and reads only the row, so a container row obtained elsewhere can be
       converted the same way. */
    static WeighingContainerEntity toEntity(const WeighingContainer &row);

private:
    std::shared_ptr<AppDatabase> _database;
};
