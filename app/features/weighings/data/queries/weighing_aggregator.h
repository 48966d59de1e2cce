#pragma once

#include "features/weighings/domain/entities/weighing_aggregates.h"

class SqliteConnection;

// Computes WeighingAggregates on the database worker from the totals that the triggers keep in
// weighing_totals (WeighingTotalsTable): the counts by status, the totals by producer and product
// id (named from the producers and products read once, as the lists' join names them: only an
// integer id naming a row gives a name), and the UTC hours from the earliest period or trend start
// on. An hour that a local midnight cuts (zones with a half- or quarter-hour offset) is read from
// its completed weighings, over the second date's index, with the triggers' own expressions. The
// amounts payable take, per product, the column of the unit its row names now.
class WeighingAggregator {
public:
    static WeighingAggregates aggregate(SqliteConnection &connection, const WeighingAggregatesRequest &request);
    // The weighings in progress: every status text but "cancelled" and "completed", counted on
    // the ranges around those two codes in the statistics' index, which starts with the status.
    static qint64 pendingCount(SqliteConnection &connection);
};
