#pragma once

#include "features/weighings/domain/entities/weighing_status.h"

#include <QDate>
#include <QString>

#include <optional>

// What narrows the list of weighings: a period of whole local days, a producer and a product
// named without regard to letter case, a status. The empty filter keeps everything.
struct WeighingsFilter {
    std::optional<QDate> startDate;
    std::optional<QDate> endDate;
    std::optional<QString> farmerName;
    std::optional<QString> productName;
    std::optional<WeighingStatus> status;

    // True when at least one criterion is set (an empty name counts as set, as the filter line of
    // an export shows it).
    bool hasCriterion() const;

    bool operator==(const WeighingsFilter &) const = default;
};
