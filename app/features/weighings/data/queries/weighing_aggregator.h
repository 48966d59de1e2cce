#pragma once

#include "features/weighings/domain/entities/weighing_aggregates.h"

class SqliteConnection;

// Computes WeighingAggregates on the database worker. The completed weighings are read from the
// covering index weighings_statistics (status, id, then the columns the totals need), so the scan
// touches neither the wide rows nor their texts, and comes in ascending id without a sort.
// Names are looked up from the producers and products read once, as the LEFT JOIN of the lists
// would give them: no id or an id naming no row gives no name. The trend adds each weighing to its
// day; the periods' amounts payable come from the periods' weighings alone, with the scale of each
// product's unit read once.
class WeighingAggregator {
public:
    static WeighingAggregates aggregate(SqliteConnection &connection, const WeighingAggregatesRequest &request);
    // The weighings in progress: every status text but "cancelled" and "completed", counted on
    // the ranges around those two codes in the statistics' index, which starts with the status.
    static qint64 pendingCount(SqliteConnection &connection);
};
