/*
 * Cuts the ids of one listing into pages and reads a page's weighings on request.
 */
#include "features/statistics/presentation/cubits/weighings_list_pages.h"

WeighingsListPages::WeighingsListPages(WeighingsListing listing, std::shared_ptr<GetWeighingsByIdsUseCase> getWeighingsByIds)
    : _listing(std::move(listing)), _getWeighingsByIds(std::move(getWeighingsByIds))
{
}

QCoro::Task<Result<QList<WeighingEntity>>> WeighingsListPages::readPage(qsizetype page) const
{
    // mid clips at the end: with 250 ids, page 2 gets 50.
    const QList<qint64> ids = _listing.ids.mid(page * pageSize, pageSize);
    return _getWeighingsByIds->call(ids);
}
