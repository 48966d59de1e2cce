/*
 * Publishes the weighings list by reading the overview when needed, then the listing for the
 * current filter. Each reading takes a number and gives up after an await if a later one has
 * started. A change of filter publishes no loading state, so the previous state stays until the
 * answer comes.
 */
#include "features/statistics/presentation/cubits/weighings_list_cubit.h"

#include <QPointer>

WeighingsListCubit::WeighingsListCubit(UseCases useCases) : Cubit(WeighingsListInitial{}), _useCases(std::move(useCases)) {}

QCoro::Task<> WeighingsListCubit::loadWeighings()
{
    // Stays set until a reading succeeds: if a filter change overtakes this load, the newer
    // reading fetches the overview too.
    _overviewOutdated = true;
    emitState(WeighingsListLoading{}, true);
    return _read();
}

QCoro::Task<> WeighingsListCubit::applyFilter(WeighingsFilter filter)
{
    _filter = std::move(filter);
    return _read();
}

QCoro::Task<> WeighingsListCubit::clearFilters()
{
    return applyFilter(WeighingsFilter{});
}

QCoro::Task<> WeighingsListCubit::_read()
{
    QPointer<CubitBase> alive(this);
    const quint64 reading = ++_latestReading;
    const WeighingsFilter filter = _filter;
    const bool readOverview = _overviewOutdated || !_overview;
    std::optional<WeighingsOverview> overview = _overview;
    if (readOverview) {
        // The local copy keeps the use case alive if the cubit is destroyed during the await.
        const auto overviewUseCase = _useCases.getWeighingsOverview;
        const Result<WeighingsOverview> read = co_await overviewUseCase->call();
        // `alive` must be tested first, since the other two conditions touch members.
        if (!alive || isClosed() || reading != _latestReading) {
            co_return;
        }
        if (const auto failure = read.failure()) {
            emitState(WeighingsListFailure{*failure}, true);
            co_return;
        }
        overview = read.value();
    }
    const auto listingUseCase = _useCases.getWeighingsListing;
    Result<WeighingsListing> listed = co_await listingUseCase->call(filter);
    if (!alive || isClosed() || reading != _latestReading) {
        co_return;
    }
    if (const auto failure = listed.failure()) {
        emitState(WeighingsListFailure{*failure}, true);
        co_return;
    }
    // Stored only once both reads have succeeded.
    _overview = overview;
    if (readOverview) {
        _overviewOutdated = false;
    }
    auto pages = std::make_shared<const WeighingsListPages>(std::move(listed).value(), _useCases.getWeighingsByIds);
    emitState(WeighingsListSuccess{filter, pages->count(), _overview->weighingCount, pages->completedNetWeight(),
                                   _overview->farmerNames, _overview->productNames, pages},
              true);
}
