#include "core/dependencies/injection_container.h"

#include "core/dependencies/service_locator.h"

QCoro::Task<> _initDatabase()
{
    co_return;
}
