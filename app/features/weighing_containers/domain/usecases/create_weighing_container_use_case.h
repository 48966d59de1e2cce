#pragma once

#include "core/usecases/repository_use_case.h"
#include "features/weighing_containers/domain/repositories/i_weighing_container_repository.h"

using CreateWeighingContainerUseCase = RepositoryUseCase<&IWeighingContainerRepository::createWeighingContainer>;
