/*
 * Wires the farmers feature from the database upwards: the data source, the repository above it,
 * then the use cases and the cubits that present them.
 */
#include "core/dependencies/injection_container.h"

#include "core/database/app_database.h"
#include "core/dependencies/registration.h"
#include "features/farmers/data/datasources/farmer_local_data_source.h"
#include "features/farmers/data/repositories/farmer_repository.h"
#include "features/farmers/domain/usecases/search_farmers_use_case.h"
#include "features/farmers/presentation/cubits/create_farmer_cubit.h"
#include "features/farmers/presentation/cubits/delete_farmer_cubit.h"
#include "features/farmers/presentation/cubits/get_farmers_cubit.h"
#include "features/farmers/presentation/cubits/update_farmer_cubit.h"

void wiring::_initFarmersFeature()
{
    registerSingleOn<IFarmerLocalDataSource, FarmerLocalDataSource, AppDatabase>();
    // The dependency named here is the interface registered just above, so the repository is not
    // tied to the concrete data source.
    registerSingleOn<IFarmerRepository, FarmerRepository, IFarmerLocalDataSource>();

    // Only the search use case's header is included directly; the other four types arrive through
    // the cubit headers.
    registerRepositoryUseCase<GetFarmersUseCase>();
    registerRepositoryUseCase<SearchFarmersUseCase>();
    registerRepositoryUseCase<CreateFarmerUseCase>();
    registerRepositoryUseCase<UpdateFarmerUseCase>();
    registerRepositoryUseCase<DeleteFarmerUseCase>();

    registerUseCaseCubit<GetFarmersCubit>();
    registerUseCaseCubit<CreateFarmerCubit>();
    registerUseCaseCubit<UpdateFarmerCubit>();
    registerUseCaseCubit<DeleteFarmerCubit>();
}
