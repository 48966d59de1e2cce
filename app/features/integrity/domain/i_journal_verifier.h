#pragma once

#include "core/utils/result.h"
#include "features/integrity/domain/journal_verification.h"

#include <QCoro/QCoroTask>

// Replays the weighing journal against the weighings, away from the user-interface thread.
class IJournalVerifier {
public:
    virtual ~IJournalVerifier() = default;
    virtual QCoro::Task<Result<JournalVerification>> verify() = 0;
    // Whether what was verified last may have changed since (true before any verification): a
    // verification made earlier in the process would otherwise show counts of the past.
    virtual bool changedSinceLastVerification() const = 0;
};
