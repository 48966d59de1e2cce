#include "core/dependencies/injection_container.h"

#include "core/dependencies/service_locator.h"

// Weighings export: one service for each weighings tab that asks.
#include "core/platform/platform_services.h"
#include "core/utils/clock.h"
#include "features/statistics/data/services/weighings_export_service.h"

void wiring::_initStatisticsFeature()
{
    // Weighings export: one service for each weighings tab that asks.
    sl.registerPerRequest<IWeighingsExporter>([] {
        return std::make_shared<WeighingsExportService>(PlatformServices::instance().documentsDirectory(),
                                                        PlatformServices::instance().fileOpener(), sl.get<Clock>());
    });
}
