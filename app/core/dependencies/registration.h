#pragma once

#include "core/dependencies/service_locator.h"

#include <memory>

// Shapes of registration that the features' wiring steps repeat.
namespace wiring {

// A single instance of Implementation, registered as Service, built on the service Dependency.
template<typename Service, typename Implementation, typename Dependency>
void registerSingleOn()
{
    sl.registerSingle<Service>([] { return std::make_shared<Implementation>(sl.get<Dependency>()); });
}

// A use case that forwards to its repository (RepositoryUseCase), as a single instance.
template<typename UseCase>
void registerRepositoryUseCase()
{
    registerSingleOn<UseCase, UseCase, typename UseCase::Repository>();
}

// A state holder around one use case (UseCaseCubit), built anew for each screen that asks.
template<typename Cubit>
void registerUseCaseCubit()
{
    sl.registerPerRequest<Cubit>([] { return std::make_shared<Cubit>(sl.get<typename Cubit::UseCase>()); });
}

} // namespace wiring
