#pragma once

#include "core/state/use_case_cubit.h"
#include "features/integrity/domain/i_journal_verifier.h"

#include <memory>

struct IntegrityChecked {
    JournalVerification verification;
    bool operator==(const IntegrityChecked &) const = default;
};

// The last verification of the weighing journal, for the whole process: started once at the
// first request (so at start, when the home page first shows), again on demand. A verification
// asked while one runs is not started twice.
class IntegrityCubit : public OperationStateCubit<IntegrityChecked> {
public:
    explicit IntegrityCubit(std::shared_ptr<IJournalVerifier> verifier);

    QCoro::Task<> verify();
    // Starts the first verification unless one has run or runs.
    void verifyOnce();

private:
    std::shared_ptr<IJournalVerifier> _verifier;
};

using IntegrityInitial = IntegrityCubit::Initial;
using IntegrityChecking = IntegrityCubit::Loading;
using IntegrityFailed = IntegrityCubit::Failed;
using IntegrityState = IntegrityCubit::State;
