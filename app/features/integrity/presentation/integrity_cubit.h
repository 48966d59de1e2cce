#pragma once

#include "core/state/use_case_cubit.h"
#include "features/integrity/domain/i_journal_verifier.h"

#include <memory>

struct IntegrityChecked {
    JournalVerification verification;
    bool operator==(const IntegrityChecked &) const = default;
};

// The last verification of the weighing journal, for the whole process: started at the first
// request (so when the home page first shows after a log-in), again when the page shows once the
// file has changed since (a weighing made, a restore, a tool), and on demand. A verification asked
// while one runs is not started twice.
class IntegrityCubit : public OperationStateCubit<IntegrityChecked> {
public:
    explicit IntegrityCubit(std::shared_ptr<IJournalVerifier> verifier);

    QCoro::Task<> verify();
    // Starts a verification unless one runs or the last one is of the file as it stands.
    void verifyUnlessCurrent();

private:
    std::shared_ptr<IJournalVerifier> _verifier;
};

using IntegrityInitial = IntegrityCubit::Initial;
using IntegrityChecking = IntegrityCubit::Loading;
using IntegrityFailed = IntegrityCubit::Failed;
using IntegrityState = IntegrityCubit::State;
