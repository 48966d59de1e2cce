/*
 * Translates between container entities and the rows and change records of the database. A read
 * turns each row into an entity; a create and an update fill their change record through one
 * shared helper, to which the update adds the id and a new modification time. Exceptions are not
 * caught here and reach whoever awaits the task.
 */
#include "features/weighing_containers/data/datasources/weighing_container_local_data_source.h"

#include "core/database/app_database.h"

#include <stdexcept>

namespace {
// The columns a create and an update both write; remote_id, created_at and updated_at stay absent.
WeighingContainersCompanion editedColumns(const WeighingContainerEntity &container)
{
    WeighingContainersCompanion change;
    change.name = container.name;
    change.description = container.description;
    change.tareWeight = container.tareWeight;
    change.isActive = container.isActive;
    change.syncStatus = container.syncStatus;
    return change;
}
} // namespace

WeighingContainerLocalDataSource::WeighingContainerLocalDataSource(std::shared_ptr<AppDatabase> database)
    : _database(std::move(database))
{
}

WeighingContainerEntity WeighingContainerLocalDataSource::toEntity(const WeighingContainer &row)
{
    // The values are matched to the entity's fields by position. Swapping two of the same type,
    // such as createdAt and updatedAt, would still compile and silently mix them up.
    return WeighingContainerEntity{row.id,       row.remoteId,   row.name,      row.description, row.tareWeight,
                                   row.isActive, row.syncStatus, row.createdAt, row.updatedAt};
}

QCoro::Task<QList<WeighingContainerEntity>> WeighingContainerLocalDataSource::getWeighingContainers()
{
    const QList<WeighingContainer> rows = co_await _database->getAllWeighingContainers();
    QList<WeighingContainerEntity> containers;
    containers.reserve(rows.size());
    for (const WeighingContainer &row : rows) {
        containers.append(toEntity(row));
    }
    co_return containers;
}

QCoro::Task<WeighingContainerEntity> WeighingContainerLocalDataSource::createWeighingContainer(WeighingContainerEntity container)
{
    const WeighingContainersCompanion change = editedColumns(container);
    const qint64 id = co_await _database->insertWeighingContainer(change);
    // The result is the entity passed in with its id replaced, not a row read back, so createdAt
    // and updatedAt stay as the caller had them.
    co_return container.withId(id);
}

QCoro::Task<> WeighingContainerLocalDataSource::updateWeighingContainer(WeighingContainerEntity container)
{
    // Without an id there is no row to aim the update at. As this is a coroutine, the exception
    // reaches the caller when it awaits the task.
    if (!container.id) {
        throw std::invalid_argument("Cannot update container without id");
    }
    WeighingContainersCompanion change = editedColumns(container);
    change.id = *container.id;
    // The time is taken here, in local time; whatever updatedAt the entity carries is ignored.
    change.updatedAt = std::optional<QDateTime>(QDateTime::currentDateTime());
    co_await _database->updateWeighingContainer(change);
}

QCoro::Task<> WeighingContainerLocalDataSource::deleteWeighingContainer(qint64 id)
{
    co_await _database->deleteWeighingContainer(id);
}
