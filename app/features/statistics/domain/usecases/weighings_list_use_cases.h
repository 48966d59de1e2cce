#pragma once

#include "core/usecases/repository_use_case.h"
#include "features/weighings/domain/repositories/i_weighing_repository.h"

// The readings of the weighings list: the ids a filter lists (with their completed total), a page
// of weighings by id, the count and names of all weighings, and the whole filtered list (export).
using GetWeighingsListingUseCase = RepositoryUseCase<&IWeighingRepository::getWeighingsListing>;
using GetWeighingsByIdsUseCase = RepositoryUseCase<&IWeighingRepository::getWeighingsByIds>;
using GetWeighingsOverviewUseCase = RepositoryUseCase<&IWeighingRepository::getWeighingsOverview>;
using GetFilteredWeighingsUseCase = RepositoryUseCase<&IWeighingRepository::getFilteredWeighings>;
