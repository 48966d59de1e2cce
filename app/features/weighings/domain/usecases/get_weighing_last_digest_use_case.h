#pragma once

#include "core/usecases/repository_use_case.h"
#include "features/weighings/domain/repositories/i_weighing_repository.h"

// The 16 hexadecimal digits printed on a weighing's ticket, which anchor the journal on paper.
using GetWeighingLastDigestUseCase = RepositoryUseCase<&IWeighingRepository::getWeighingLastDigest>;
