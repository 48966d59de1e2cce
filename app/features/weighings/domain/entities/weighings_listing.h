#pragma once

#include <QList>

// The weighings a filter lists, as their ids in the list's order (WeighingsFilterRules::apply),
// and the sum of the net weights of the completed ones among them. A million ids take 8 MB where
// the weighings themselves would take over half a gigabyte; the list reads them a page at a time.
struct WeighingsListing {
    QList<qint64> ids;
    double completedNetWeight = 0;

    qsizetype count() const { return ids.size(); }
    bool operator==(const WeighingsListing &) const = default;
};
