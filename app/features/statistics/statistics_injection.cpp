#include "core/dependencies/injection_container.h"

#include "core/dependencies/service_locator.h"
// Statistics: the use case, its state holder and the page
#include "core/common/app_page_registry.h"
#include "core/common/placeholder_page.h"
#include "core/dependencies/registration.h"
#include "features/statistics/presentation/statistics_screen.h"

void wiring::_initStatisticsFeature()
{
    // Statistics: one use case for the application, a new state holder per page. The list tab is
    // a placeholder until the weighings list is plugged in.
    sl.registerSingle<GetStatisticsUseCase>(
        [] { return std::make_shared<GetStatisticsUseCase>(sl.get<IWeighingRepository>(), sl.get<Clock>()); });
    registerUseCaseCubit<StatisticsCubit>();
    AppPageRegistry::instance().registerView(AppPage::statistics, [] {
        return new StatisticsScreen(sl.get<StatisticsCubit>(), new PlaceholderPage(QStringLiteral("Liste des pesees")), [] {});
    });
}
