#include "core/dependencies/injection_container.h"

#include "core/dependencies/service_locator.h"

void wiring::_initStatisticsFeature()
{
}
