/*
 * Registers the log-in feature from its data sources up to its cubit. The factories find each
 * other through the locator by type, and also ask it for AppDatabase, ApiClient and ISecureStore,
 * which must be available by the time a factory runs.
 */
#include "core/dependencies/injection_container.h"

#include "core/database/app_database.h"
#include "core/dependencies/service_locator.h"
#include "core/network/api_client.h"
#include "core/platform/secure_store.h"
#include "features/authentication/data/datasources/auth_local_data_source.h"
#include "features/authentication/data/datasources/auth_remote_data_source_impl.h"
#include "features/authentication/data/repositories/auth_repo.h"
#include "features/authentication/presentation/cubit/auth_cubit.h"

void wiring::_initAuthFeature()
{
    // The interface is the key: the repository below asks for this same type.
    sl.registerSingle<IAuthLocalDataSource>([] { return std::make_shared<AuthLocalDataSource>(sl.get<AppDatabase>()); });
    sl.registerSingle<AuthRemoteDataSource>([] { return std::make_shared<AuthRemoteDataSourceImpl>(sl.get<ApiClient>()); });
    sl.registerSingle<IAuthRepo>([] {
        return std::make_shared<AuthRepo>(sl.get<IAuthLocalDataSource>(), sl.get<AuthRemoteDataSource>(), sl.get<ISecureStore>());
    });
    sl.registerSingle<AuthCubit>([] { return std::make_shared<AuthCubit>(sl.get<IAuthRepo>()); });
}
