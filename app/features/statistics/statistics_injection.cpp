#include "core/dependencies/injection_container.h"

#include "core/common/app_page_registry.h"
#include "core/common/placeholder_page.h"
#include "core/dependencies/registration.h"
#include "core/dependencies/service_locator.h"
#include "core/platform/platform_services.h"
#include "core/utils/clock.h"
#include "features/statistics/data/services/weighings_export_service.h"
#include "features/statistics/presentation/statistics_screen.h"

void wiring::_initStatisticsFeature()
{
    // One use case for the application, a new state holder per page.
    sl.registerSingle<GetStatisticsUseCase>(
        [] { return std::make_shared<GetStatisticsUseCase>(sl.get<IWeighingRepository>(), sl.get<Clock>()); });
    registerUseCaseCubit<StatisticsCubit>();
    // One export service for each weighings tab that asks.
    sl.registerPerRequest<IWeighingsExporter>([] {
        return std::make_shared<WeighingsExportService>(PlatformServices::instance().documentsDirectory(),
                                                        PlatformServices::instance().fileOpener(), sl.get<Clock>());
    });
    AppPageRegistry::instance().registerView(AppPage::statistics, [] {
        return new StatisticsScreen(sl.get<StatisticsCubit>(), new PlaceholderPage(QStringLiteral("Liste des pesees")), [] {});
    });
}
