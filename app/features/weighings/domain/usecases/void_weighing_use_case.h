#pragma once

#include "core/usecases/repository_use_case.h"
#include "features/weighings/domain/repositories/i_weighing_repository.h"

using VoidWeighingUseCase = RepositoryUseCase<&IWeighingRepository::voidWeighing>;
