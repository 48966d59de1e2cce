#pragma once

#include "core/database/journal_verification.h"
#include "core/utils/result.h"

#include <QCoro/QCoroTask>

// Replays the weighing journal against the weighings, away from the user-interface thread.
class IJournalVerifier {
public:
    virtual ~IJournalVerifier() = default;
    virtual QCoro::Task<Result<JournalVerification>> verify() = 0;
};
