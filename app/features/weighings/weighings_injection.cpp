/*
 * Registers the weighing feature with the container, layer by layer: the data source on the
 * database, the repository on the data source, the use cases on the repository and the cubits on
 * the use cases. The data source and the repository are registered under their interfaces, so the
 * layer above depends on the interface and not on the class.
 */
#include "core/dependencies/injection_container.h"

#include "core/database/app_database.h"
#include "core/dependencies/registration.h"
#include "features/weighings/data/datasources/weighing_local_data_source.h"
#include "features/weighings/data/repositories/weighing_repository.h"
#include "features/weighings/domain/usecases/get_all_weighings_use_case.h"
#include "features/weighings/presentation/cubits/complete_weighing_cubit.h"
#include "features/weighings/presentation/cubits/create_weighing_cubit.h"
#include "features/weighings/presentation/cubits/get_pending_weighings_cubit.h"
// The weighing journal
#include "features/weighings/domain/usecases/get_weighing_last_digest_use_case.h"
#include "features/weighings/presentation/cubits/void_weighing_cubit.h"

void wiring::_initWeighingsFeature()
{
    registerSingleOn<IWeighingLocalDataSource, WeighingLocalDataSource, AppDatabase>();
    registerSingleOn<IWeighingRepository, WeighingRepository, IWeighingLocalDataSource>();
    registerRepositoryUseCase<CreateWeighingUseCase>();
    registerRepositoryUseCase<GenerateWeighingCodeUseCase>();
    registerRepositoryUseCase<GetPendingWeighingsUseCase>();
    registerRepositoryUseCase<GetAllWeighingsUseCase>();
    registerSingleOn<CompleteWeighingUseCase, CompleteWeighingUseCase, IWeighingRepository>();

    registerUseCaseCubit<GetPendingWeighingsCubit>();
    registerUseCaseCubit<CompleteWeighingCubit>();
    // This cubit takes two use cases, so its construction is written out. The lambda looks them up
    // when it runs, not during registration, and builds a new cubit each time.
    sl.registerPerRequest<CreateWeighingCubit>([] {
        return std::make_shared<CreateWeighingCubit>(sl.get<CreateWeighingUseCase>(), sl.get<GenerateWeighingCodeUseCase>());
    });

    // The weighing journal
    registerRepositoryUseCase<VoidWeighingUseCase>();
    registerRepositoryUseCase<GetWeighingLastDigestUseCase>();
    registerUseCaseCubit<VoidWeighingCubit>();
}
