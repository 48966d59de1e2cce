#pragma once

#include "core/utils/result.h"
#include "features/statistics/domain/usecases/weighings_list_use_cases.h"
#include "features/weighings/domain/entities/weighings_listing.h"

#include <QCoro/QCoroTask>

#include <memory>

// The listed weighings of one filter, read a page at a time: the ids are held in the list's
// order, the weighings themselves are read from the database when a page is asked for.
class WeighingsListPages {
public:
    static constexpr int pageSize = 100;

    WeighingsListPages(WeighingsListing listing, std::shared_ptr<GetWeighingsByIdsUseCase> getWeighingsByIds);

    qsizetype count() const { return _listing.count(); }
    qsizetype pageCount() const { return (count() + pageSize - 1) / pageSize; }
    double completedNetWeight() const { return _listing.completedNetWeight; }
    qint64 idAt(qsizetype row) const { return _listing.ids.at(row); }

    // The weighings of that page, in the list's order.
    QCoro::Task<Result<QList<WeighingEntity>>> readPage(qsizetype page) const;

private:
    WeighingsListing _listing;
    std::shared_ptr<GetWeighingsByIdsUseCase> _getWeighingsByIds;
};
