#include "core/dependencies/injection_container.h"

#include "core/dependencies/service_locator.h"
#include "core/session/i_login_hook.h"
#include "features/serial_port_settings/domain/services/i_capture_settings_applier.h"
#include "features/weight/data/scale_port_access.h"
#include "features/weight/data/weight_stream_service.h"
#include "features/weight/domain/i_weight_display.h"
#include "features/weight/presentation/cubit/weight_cubit.h"
#include "features/weight/presentation/scale_login_hook.h"

// The client display's wiring registers the IWeightDisplay and IClientWindow that these use. The
// port access is the one the serial port settings screen tests ports with.
void wiring::_initWeightFeature()
{
    sl.registerSingle<WeightStreamService>([] { return std::make_shared<WeightStreamService>(); });
    sl.registerSingle<WeightCubit>(
        [] { return std::make_shared<WeightCubit>(sl.get<WeightStreamService>(), sl.get<IWeightDisplay>()); });
    sl.registerSingle<IPortAccess>([] { return std::make_shared<ScalePortAccess>(); });
    // Capture rule of the station: a rule saved in "Config Com" applies to the live weight at once.
    sl.registerSingle<ICaptureSettingsApplier>([] { return std::static_pointer_cast<ICaptureSettingsApplier>(sl.get<WeightCubit>()); });
    // One start-up for the log-in and for "Appliquer maintenant" in "Config Com".
    sl.registerSingle<ScaleLoginHook>([] { return std::make_shared<ScaleLoginHook>(sl.get<WeightCubit>()); });
    sl.registerSingle<ILoginHook>([] { return std::static_pointer_cast<ILoginHook>(sl.get<ScaleLoginHook>()); });
    sl.registerSingle<IScaleSettingsApplier>([] { return std::static_pointer_cast<IScaleSettingsApplier>(sl.get<ScaleLoginHook>()); });
}
