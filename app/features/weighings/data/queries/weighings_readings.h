#pragma once

#include "core/database/weighing_with_names.h"
#include "features/weighings/data/queries/day_summary_rows.h"
#include "features/weighings/data/queries/weighings_list_query.h"
#include "features/weighings/domain/entities/weighing_aggregates.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>

#include <memory>

class AppDatabase;
class WeighingsListSnapshot;

// The weighings feature's own readings, each one job of the database's worker
// (AppDatabase::run): the weighings with the names of their producer, product and user and their
// manual marks, the weighings list, the statistics' totals and the home page's day summary. The
// database must outlive this object.
class WeighingsReadings {
public:
    explicit WeighingsReadings(AppDatabase &database);
    ~WeighingsReadings();

    // Every weighing, or the pending ones (status "in_progress" with a first weight), with the
    // names of its producer, product and user, read in one query, in ascending row id.
    QCoro::Task<QList<WeighingWithNames>> getAllWeighingsWithNames();
    QCoro::Task<QList<WeighingWithNames>> getPendingWeighingsWithNames();

    // The weighings list: the ids of the listed weighings in the list's order with their
    // completed total, the listed weighings whole, some weighings by id (in the order of the ids),
    // and the count and names of every weighing (WeighingsListReading). Between two changes of
    // the file a change of filter filters the rows kept in memory (WeighingsListSnapshot).
    QCoro::Task<WeighingsListRows> listWeighings(WeighingsListQuery query);
    QCoro::Task<QList<WeighingWithNames>> getListedWeighingsWithNames(WeighingsListQuery query);
    QCoro::Task<QList<WeighingWithNames>> getWeighingsWithNamesByIds(QList<qint64> ids);
    QCoro::Task<WeighingsOverviewRows> getWeighingsOverview();

    // Home page: what its day summary needs (DaySummaryRows), the weighings with their names and
    // manual marks: the `listedCount` pending ones with the latest first weighing date (those
    // without the date last, ties by row id), every completed one whose second weighing date is at
    // or after dayStart, and the `listedCount` completed ones with the latest second weighing date
    // (likewise); with the number of every pending weighing.
    QCoro::Task<DaySummaryRows> getDaySummaryWeighingsWithNames(QDateTime dayStart, int listedCount);

    // Statistics: the totals of the weighings, computed on the worker (WeighingAggregator).
    QCoro::Task<WeighingAggregates> getWeighingAggregates(WeighingAggregatesRequest request);

private:
    AppDatabase &_database;
    // The weighings list's rows between two changes of the file (read and written on the worker).
    std::shared_ptr<WeighingsListSnapshot> _listSnapshot;
};
