/*
 * Wires the containers feature from the bottom up: the data source on the database, the repository
 * on the data source, then the use cases, their cubits and the settings tab that uses them. The
 * two lower layers are registered under their interfaces, so what sits above does not name the
 * implementations.
 */
#include "core/dependencies/injection_container.h"

#include "core/database/app_database.h"
#include "core/dependencies/registration.h"
#include "features/parametrages/presentation/parametrages_tab.h"
#include "features/weighing_containers/data/datasources/weighing_container_local_data_source.h"
#include "features/weighing_containers/data/repositories/weighing_container_repository.h"
#include "features/weighing_containers/presentation/widgets/weighing_containers_config.h"

void wiring::_initWeighingContainersFeature()
{
    registerSingleOn<IWeighingContainerLocalDataSource, WeighingContainerLocalDataSource, AppDatabase>();
    // The last argument is the interface registered just above, which the repository's constructor
    // takes.
    registerSingleOn<IWeighingContainerRepository, WeighingContainerRepository, IWeighingContainerLocalDataSource>();

    registerRepositoryUseCase<GetWeighingContainersUseCase>();
    registerRepositoryUseCase<CreateWeighingContainerUseCase>();
    registerRepositoryUseCase<UpdateWeighingContainerUseCase>();
    registerRepositoryUseCase<DeleteWeighingContainerUseCase>();

    // GetWeighingContainersCubit is also what the first weighing form lists the containers with.
    registerUseCaseCubit<GetWeighingContainersCubit>();
    registerUseCaseCubit<CreateWeighingContainerCubit>();
    registerUseCaseCubit<UpdateWeighingContainerCubit>();
    registerUseCaseCubit<DeleteWeighingContainerCubit>();

    // Only the factory is stored here; the cubits are resolved when it runs, and building the
    // widget starts loading the list. The widget is created without a parent, so the code that
    // calls the factory has to take it over.
    ParametragesTabRegistry::instance().registerView(ParametragesTab::contenantPesee, [] {
        return new WeighingContainersConfig({sl.get<GetWeighingContainersCubit>(), sl.get<CreateWeighingContainerCubit>(),
                                             sl.get<UpdateWeighingContainerCubit>(), sl.get<DeleteWeighingContainerCubit>()});
    });
}
