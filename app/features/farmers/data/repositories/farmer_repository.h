/*
 * Declares the repository that implements IFarmerRepository on top of a shared local data source.
 */
#pragma once

#include "features/farmers/domain/repositories/i_farmer_repository.h"

#include <memory>

/* Declared only, which shared_ptr allows; this keeps the data source header out of the files that
   include this one. */
class IFarmerLocalDataSource;

class FarmerRepository : public IFarmerRepository {
public:
    explicit FarmerRepository(std::shared_ptr<IFarmerLocalDataSource> localDataSource);

    QCoro::Task<Result<QList<FarmerEntity>>> getFarmers() override;
    QCoro::Task<Result<QList<FarmerEntity>>> searchFarmersByName(QString query) override;
    QCoro::Task<Result<Unit>> createFarmer(FarmerEntity farmer) override;
    QCoro::Task<Result<Unit>> updateFarmer(FarmerEntity farmer) override;
    QCoro::Task<Result<Unit>> deleteFarmer(qint64 id) override;

private:
    std::shared_ptr<IFarmerLocalDataSource> _localDataSource;
};
