#pragma once

#include "core/state/cubit.h"
#include "features/statistics/domain/usecases/weighings_list_use_cases.h"
#include "features/statistics/presentation/cubits/weighings_list_state.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

// The weighings list and its filter. Every reading asks the database (the list is never held
// whole): loadWeighings reads the count and names of all weighings and the listed ones; a change
// of filter reads the listed ones again. Only the reading started last is published, so a slow
// answer to an older filter never shows over a newer one. Every published state is new.
class WeighingsListCubit : public Cubit<WeighingsListState> {
public:
    struct UseCases {
        std::shared_ptr<GetWeighingsListingUseCase> getWeighingsListing;
        std::shared_ptr<GetWeighingsByIdsUseCase> getWeighingsByIds;
        std::shared_ptr<GetWeighingsOverviewUseCase> getWeighingsOverview;
    };

    explicit WeighingsListCubit(UseCases useCases);

    QCoro::Task<> loadWeighings();
    QCoro::Task<> applyFilter(WeighingsFilter filter);
    QCoro::Task<> clearFilters();

    const WeighingsFilter &filter() const { return _filter; }

private:
    QCoro::Task<> _read();

    UseCases _useCases;
    WeighingsFilter _filter;
    std::optional<WeighingsOverview> _overview;
    // Set by loadWeighings: the next reading reads the count and names again.
    bool _overviewOutdated = true;
    quint64 _latestReading = 0;
};
