/*
 * Sets the contract that the farmer use cases rely on, with outcomes returned as Result values.
 */
#pragma once

#include "core/utils/result.h"
#include "features/farmers/domain/entities/farmer_entity.h"

#include <QCoro/QCoroTask>
#include <QList>

// The producers, with every store error turned into a failure.
class IFarmerRepository {
public:
    virtual ~IFarmerRepository() = default;
    virtual QCoro::Task<Result<QList<FarmerEntity>>> getFarmers() = 0;
    // Finding nobody is not an error in itself: a success can hold an empty list.
    virtual QCoro::Task<Result<QList<FarmerEntity>>> searchFarmersByName(QString query) = 0;
    virtual QCoro::Task<Result<Unit>> createFarmer(FarmerEntity farmer) = 0;
    virtual QCoro::Task<Result<Unit>> updateFarmer(FarmerEntity farmer) = 0;
    virtual QCoro::Task<Result<Unit>> deleteFarmer(qint64 id) = 0;
};
