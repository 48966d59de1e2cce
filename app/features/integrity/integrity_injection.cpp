#include "core/dependencies/injection_container.h"

#include "core/database/app_database.h"
#include "core/dependencies/registration.h"
#include "features/integrity/data/database_journal_verifier.h"
#include "features/integrity/presentation/integrity_cubit.h"

void wiring::_initIntegrityFeature()
{
    registerSingleOn<IJournalVerifier, DatabaseJournalVerifier, AppDatabase>();
    // One for the process: the verification made at start is the one the home page shows.
    sl.registerSingle<IntegrityCubit>([] { return std::make_shared<IntegrityCubit>(sl.get<IJournalVerifier>()); });
}
