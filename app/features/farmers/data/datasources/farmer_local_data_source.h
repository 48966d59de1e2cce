/*
 * Declares the implementation of IFarmerLocalDataSource that works on a shared AppDatabase.
 */
#pragma once

#include "features/farmers/data/datasources/i_farmer_local_data_source.h"

#include <memory>

class AppDatabase;
/* Used only by reference in this header, so a declaration is enough. */
struct Farmer;

class FarmerLocalDataSource : public IFarmerLocalDataSource {
public:
    explicit FarmerLocalDataSource(std::shared_ptr<AppDatabase> database);

    QCoro::Task<QList<FarmerEntity>> getFarmers() override;
    QCoro::Task<QList<FarmerEntity>> searchFarmersByName(QString query) override;
    QCoro::Task<> createFarmer(FarmerEntity farmer) override;
    QCoro::Task<> updateFarmer(FarmerEntity farmer) override;
    QCoro::Task<> deleteFarmer(qint64 id) override;

    /* Static, so a row can be converted without a data source object; the list conversion in the
       implementation calls it that way. */
    static FarmerEntity toEntity(const Farmer &row);

private:
    std::shared_ptr<AppDatabase> _database;
};
