#pragma once

#include "core/usecases/repository_use_case.h"
#include "features/farmers/domain/repositories/i_farmer_repository.h"

using GetFarmersUseCase = RepositoryUseCase<&IFarmerRepository::getFarmers>;
