#include "core/dependencies/injection_container.h"

#include "core/dependencies/registration.h"
#include "core/dependencies/service_locator.h"
#include "features/statistics/domain/usecases/weighings_list_use_cases.h"
#include "features/statistics/presentation/cubits/weighings_list_cubit.h"

void wiring::_initStatisticsFeature()
{
    // The weighings list: its readings, and a state holder for each page that shows the list.
    registerRepositoryUseCase<GetWeighingsListingUseCase>();
    registerRepositoryUseCase<GetWeighingsByIdsUseCase>();
    registerRepositoryUseCase<GetWeighingsOverviewUseCase>();
    registerRepositoryUseCase<GetFilteredWeighingsUseCase>();
    sl.registerPerRequest<WeighingsListCubit>([] {
        return std::make_shared<WeighingsListCubit>(WeighingsListCubit::UseCases{
            sl.get<GetWeighingsListingUseCase>(), sl.get<GetWeighingsByIdsUseCase>(), sl.get<GetWeighingsOverviewUseCase>()});
    });
}
