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

QCoro::Task<> _initDatabase()
{
    co_return;
}

void _initAppNavigation() {}

void _initAuthFeature() {}

void _initProductsFeature() {}

void _initFarmersFeature() {}

void _initCompanySettingsFeature() {}

void _initWeighingContainersFeature() {}

void _initSerialPortSettingsFeature() {}

void _initWeightFeature() {}

void _initWeighingsFeature() {}

void _initStatisticsFeature() {}

void _initHomeFeature() {}
