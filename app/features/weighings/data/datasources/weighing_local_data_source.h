/*
 * Declares the database-backed implementation of IWeighingLocalDataSource, whose asynchronous
 * methods send changes to AppDatabase and list or statistics queries to WeighingsReadings.
 */
#pragma once

#include "features/weighings/data/datasources/i_weighing_local_data_source.h"
#include "features/weighings/data/queries/weighings_readings.h"

#include <memory>

class AppDatabase;
struct WeighingWithNames;

class WeighingLocalDataSource : public IWeighingLocalDataSource {
public:
    // Requires a non-null database and shares its ownership for the life of this object.
    explicit WeighingLocalDataSource(std::shared_ptr<AppDatabase> database);

    QCoro::Task<QList<WeighingEntity>> getAllWeighings() override;
    QCoro::Task<QList<WeighingEntity>> getPendingWeighings() override;
    QCoro::Task<qint64> createWeighing(FirstWeighingRecord record) override;
    QCoro::Task<> updateWeighing(WeighingEntity weighing) override;
    QCoro::Task<> completeWeighing(SecondWeighingRecord record) override;
    QCoro::Task<QString> generateWeighingCode() override;
    // Home page's day summary.
    QCoro::Task<DaySummaryWeighings> getDaySummaryWeighings(QDateTime dayStart, int listedCount) override;

    // Statistics
    QCoro::Task<WeighingAggregates> getWeighingAggregates(WeighingAggregatesRequest request) override;
    // The weighings list.
    QCoro::Task<QList<WeighingEntity>> getFilteredWeighings(WeighingsFilter filter) override;
    QCoro::Task<WeighingsListing> getWeighingsListing(WeighingsFilter filter) override;
    QCoro::Task<QList<WeighingEntity>> getWeighingsByIds(QList<qint64> ids) override;
    QCoro::Task<WeighingsOverview> getWeighingsOverview() override;

    // The weighing journal.
    QCoro::Task<> voidWeighing(WeighingVoid request) override;
    QCoro::Task<QString> getWeighingLastDigest(qint64 weighingId) override;

    // Public and static so that the free helper in the source file can map rows without an
    // instance.
    static WeighingEntity _mapToEntity(const WeighingWithNames &row);

private:
    // Must stay declared before _readings: members are initialised in declaration order, and
    // _readings is built from the dereferenced _database.
    std::shared_ptr<AppDatabase> _database;
    WeighingsReadings _readings;
};
