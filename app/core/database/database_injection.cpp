/*
 * Registers a factory for the shared AppDatabase; constructing it opens no file yet.
 */
#include "core/dependencies/injection_container.h"

#include "core/database/app_database.h"
#include "core/dependencies/service_locator.h"

QCoro::Task<> wiring::_initDatabase()
{
    sl.registerSingle<AppDatabase>([] { return std::make_shared<AppDatabase>(); });
    co_return;
}
