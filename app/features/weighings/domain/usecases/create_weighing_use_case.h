#pragma once

#include "core/usecases/repository_use_case.h"
#include "features/weighings/domain/repositories/i_weighing_repository.h"

using CreateWeighingUseCase = RepositoryUseCase<&IWeighingRepository::createWeighing>;
