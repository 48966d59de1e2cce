/*
 * Sets the contract for listing, searching, creating, updating and deleting farmers in the local
 * store.
 */
#pragma once

#include "features/farmers/domain/entities/farmer_entity.h"

#include <QCoro/QCoroTask>
#include <QList>

// The producers in the local database. Every operation raises LocalStorageException only.
class IFarmerLocalDataSource {
public:
    virtual ~IFarmerLocalDataSource() = default;
    virtual QCoro::Task<QList<FarmerEntity>> getFarmers() = 0;
    virtual QCoro::Task<QList<FarmerEntity>> searchFarmersByName(QString query) = 0;
    virtual QCoro::Task<> createFarmer(FarmerEntity farmer) = 0;
    // The entity must carry an id; FarmerLocalDataSource raises an error without one.
    virtual QCoro::Task<> updateFarmer(FarmerEntity farmer) = 0;
    // FarmerLocalDataSource raises an error when no row was deleted.
    virtual QCoro::Task<> deleteFarmer(qint64 id) = 0;
};
