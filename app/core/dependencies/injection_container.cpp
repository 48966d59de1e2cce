/*
 * Fills the service locator at start: first the session token store, the clock and the API client,
 * then the database, then the features in a fixed order. It is a coroutine, so a caller must await
 * it before relying on the registrations.
 */
#include "core/dependencies/injection_container.h"

#include "core/dependencies/service_locator.h"
#include "core/network/api_client.h"
#include "core/network/backend_address.h"
#include "core/platform/platform_services.h"
#include "core/platform/secure_store.h"
#include "core/utils/clock.h"

#include <stdexcept>

QCoro::Task<> initDependancies()
{
    std::shared_ptr<ISecureStore> tokenStore = PlatformServices::instance().secureStore();
    // Checked before anything is registered. The exception reaches the caller when it awaits the
    // task.
    if (!tokenStore) {
        throw std::runtime_error("No session token store was registered by the launcher");
    }
    sl.registerInstance<ISecureStore>(tokenStore);
    sl.registerInstance<Clock>(std::make_shared<SystemClock>());
    // The builder runs at the first request for the client, so the backend address is read then
    // and not here.
    sl.registerSingle<ApiClient>(
        [] { return std::make_shared<ApiClient>(sl.get<ISecureStore>(), BackendAddress::current()); });
    // The feature steps wait for this one to finish; if it throws, none of them runs.
    co_await wiring::_initDatabase();
    wiring::_initAppNavigation();
    wiring::_initAuthFeature();
    wiring::_initProductsFeature();
    wiring::_initFarmersFeature();
    wiring::_initCompanySettingsFeature();
    wiring::_initWeighingContainersFeature();
    wiring::_initSerialPortSettingsFeature();
    wiring::_initClientDisplayFeature();
    wiring::_initWeightFeature();
    wiring::_initWeighingsFeature();
    wiring::_initPeseeFeature();
    wiring::_initTicketsFeature();
    wiring::_initStatisticsFeature();
    wiring::_initHomeFeature();
    wiring::_initClientsFeature();
    wiring::_initParametragesFeature();
    // Backups
    wiring::_initBackupsFeature();
    wiring::_initAboutFeature();
}

// Each step lives beside the feature it wires (features/<name>/<name>_injection.cpp).
