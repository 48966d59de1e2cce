#pragma once

#include "core/errors/failure.h"
#include "features/statistics/presentation/cubits/weighings_list_pages.h"
#include "features/weighings/domain/entities/weighings_filter.h"

#include <QStringList>

#include <memory>
#include <variant>

struct WeighingsListInitial {
    bool operator==(const WeighingsListInitial &) const = default;
};

struct WeighingsListLoading {
    bool operator==(const WeighingsListLoading &) const = default;
};

// The list under `filter`. It does not hold the weighings: `pages` reads the listed ones a page at
// a time, in the list's order; the counts, the total and the names come with it.
struct WeighingsListSuccess {
    WeighingsFilter filter;
    qint64 listedCount = 0;
    qint64 totalCount = 0;
    // The net weights of the listed weighings whose status is completed, added up.
    double completedNetWeight = 0;
    // Distinct non-empty names of all weighings (not only the listed ones), by character code.
    QStringList farmerNames;
    QStringList productNames;
    std::shared_ptr<const WeighingsListPages> pages;

    bool operator==(const WeighingsListSuccess &) const = default;
};

struct WeighingsListFailure {
    Failure failure;
    bool operator==(const WeighingsListFailure &) const = default;
};

using WeighingsListState = std::variant<WeighingsListInitial, WeighingsListLoading, WeighingsListSuccess, WeighingsListFailure>;
