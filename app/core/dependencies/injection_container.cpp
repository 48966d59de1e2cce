#include "core/dependencies/injection_container.h"

#include "core/dependencies/service_locator.h"

QCoro::Task<> initDependancies()
{
    // The session token store and ApiClient are registered here once the platform store exists.
    co_await _initDatabase();
    _initAppNavigation();
    _initAuthFeature();
    _initProductsFeature();
    _initFarmersFeature();
    _initCompanySettingsFeature();
    _initWeighingContainersFeature();
    _initSerialPortSettingsFeature();
    _initWeightFeature();
    _initWeighingsFeature();
    _initStatisticsFeature();
    _initHomeFeature();
}

// Each step lives beside the feature it wires (features/<name>/<name>_injection.cpp).
