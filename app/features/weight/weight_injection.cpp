#include "core/dependencies/injection_container.h"

#include "core/dependencies/service_locator.h"
#include "core/platform/platform_services.h"
#include "features/client_display/data/client_display_service.h"
#include "features/weight/data/weight_stream_service.h"
#include "features/weight/presentation/cubit/weight_cubit.h"

void _initWeightFeature()
{
    sl.registerSingle<WeightStreamService>([] { return std::make_shared<WeightStreamService>(); });
    sl.registerSingle<ClientDisplayService>(
        [] { return std::make_shared<ClientDisplayService>(PlatformServices::instance().secondWindowFacility()); });
    sl.registerSingle<WeightCubit>(
        [] { return std::make_shared<WeightCubit>(sl.get<WeightStreamService>(), sl.get<ClientDisplayService>()); });
}
