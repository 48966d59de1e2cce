/*
 * Reads and writes farmer rows through AppDatabase and converts rows to entities. Each operation
 * runs its database work inside guardStoreCall, so database errors and the exceptions thrown here
 * for a missing id or an unknown farmer pass through the same wrapper. Writes fill a
 * FarmersCompanion with just the columns they mean to set.
 */
#include "features/farmers/data/datasources/farmer_local_data_source.h"

#include "core/database/app_database.h"
#include "core/errors/local_storage_exception.h"
#include "core/errors/store_error_wrapping.h"

namespace {
// Keeps the rows in the order the database returned them; no rows give an empty list.
QList<FarmerEntity> toEntities(const QList<Farmer> &rows)
{
    QList<FarmerEntity> entities;
    entities.reserve(rows.size());
    for (const Farmer &row : rows) {
        entities.append(FarmerLocalDataSource::toEntity(row));
    }
    return entities;
}
} // namespace

FarmerLocalDataSource::FarmerLocalDataSource(std::shared_ptr<AppDatabase> database) : _database(std::move(database)) {}

FarmerEntity FarmerLocalDataSource::toEntity(const Farmer &row)
{
    // Values are matched to FarmerEntity's members by position. Swapping two of the same type,
    // such as phone and address, would still compile but mix up the data.
    return FarmerEntity{row.id, row.remoteId, row.name, row.phone, row.address, row.syncStatus, row.createdAt, row.updatedAt};
}

QCoro::Task<QList<FarmerEntity>> FarmerLocalDataSource::getFarmers()
{
    return guardStoreCall([this]() -> QCoro::Task<QList<FarmerEntity>> { co_return toEntities(co_await _database->getAllFarmers()); });
}

QCoro::Task<QList<FarmerEntity>> FarmerLocalDataSource::searchFarmersByName(QString query)
{
    // The query is moved into the lambda so that it does not depend on the parameter, which ends
    // with this function.
    return guardStoreCall([this, query = std::move(query)]() -> QCoro::Task<QList<FarmerEntity>> {
        co_return toEntities(co_await _database->searchFarmersByName(query));
    });
}

QCoro::Task<> FarmerLocalDataSource::createFarmer(FarmerEntity farmer)
{
    return guardStoreCall([this, farmer = std::move(farmer)]() -> QCoro::Task<> {
        // Only the name, phone and address are taken over; an id, remote id, sync status or
        // timestamp in the entity is ignored.
        FarmersCompanion change;
        change.name = farmer.name;
        change.phone = farmer.phone;
        change.address = farmer.address;
        co_await _database->insertFarmer(change);
    });
}

QCoro::Task<> FarmerLocalDataSource::updateFarmer(FarmerEntity farmer)
{
    return guardStoreCall([this, farmer = std::move(farmer)]() -> QCoro::Task<> {
        // The id is optional in the entity, so it is checked before being dereferenced below.
        if (!farmer.id) {
            throw LocalStorageException(QStringLiteral("Farmer ID is required for update"), 400);
        }
        // remote_id, sync_status and created_at stay absent so the row keeps them.
        FarmersCompanion change;
        change.id = *farmer.id;
        change.name = farmer.name;
        change.phone = farmer.phone;
        change.address = farmer.address;
        // The time is taken from the system clock when the update runs, not from farmer.updatedAt.
        change.updatedAt = std::optional<QDateTime>(QDateTime::currentDateTime());
        co_await _database->updateFarmer(change);
    });
}

QCoro::Task<> FarmerLocalDataSource::deleteFarmer(qint64 id)
{
    return guardStoreCall([this, id]() -> QCoro::Task<> {
        // A count of zero means that no row was removed, which is raised as an error instead of
        // passing as a success.
        const int deleted = co_await _database->deleteFarmer(id);
        if (deleted == 0) {
            throw LocalStorageException(QStringLiteral("Farmer not found"), 404);
        }
    });
}
