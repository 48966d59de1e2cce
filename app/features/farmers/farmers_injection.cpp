#include "core/dependencies/injection_container.h"

#include "core/database/app_database.h"
#include "core/dependencies/service_locator.h"
#include "features/farmers/data/datasources/farmer_local_data_source.h"
#include "features/farmers/data/repositories/farmer_repository.h"
#include "features/farmers/domain/usecases/create_farmer_use_case.h"
#include "features/farmers/domain/usecases/delete_farmer_use_case.h"
#include "features/farmers/domain/usecases/get_farmers_use_case.h"
#include "features/farmers/domain/usecases/search_farmers_use_case.h"
#include "features/farmers/domain/usecases/update_farmer_use_case.h"
#include "features/farmers/presentation/cubits/create_farmer_cubit.h"
#include "features/farmers/presentation/cubits/delete_farmer_cubit.h"
#include "features/farmers/presentation/cubits/get_farmers_cubit.h"
#include "features/farmers/presentation/cubits/update_farmer_cubit.h"

namespace {
template<typename UseCase>
void registerUseCase()
{
    sl.registerSingle<UseCase>([] { return std::make_shared<UseCase>(sl.get<IFarmerRepository>()); });
}

template<typename Cubit, typename UseCase>
void registerCubit()
{
    sl.registerPerRequest<Cubit>([] { return std::make_shared<Cubit>(sl.get<UseCase>()); });
}
} // namespace

void _initFarmersFeature()
{
    sl.registerSingle<IFarmerLocalDataSource>([] { return std::make_shared<FarmerLocalDataSource>(sl.get<AppDatabase>()); });
    sl.registerSingle<IFarmerRepository>([] { return std::make_shared<FarmerRepository>(sl.get<IFarmerLocalDataSource>()); });

    registerUseCase<GetFarmersUseCase>();
    registerUseCase<SearchFarmersUseCase>();
    registerUseCase<CreateFarmerUseCase>();
    registerUseCase<UpdateFarmerUseCase>();
    registerUseCase<DeleteFarmerUseCase>();

    registerCubit<GetFarmersCubit, GetFarmersUseCase>();
    registerCubit<CreateFarmerCubit, CreateFarmerUseCase>();
    registerCubit<UpdateFarmerCubit, UpdateFarmerUseCase>();
    registerCubit<DeleteFarmerCubit, DeleteFarmerUseCase>();
}
