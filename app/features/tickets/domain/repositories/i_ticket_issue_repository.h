#pragma once

#include "core/utils/result.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <optional>

// The tickets handed out for each weighing: the first is the original, every later one a
// duplicate.
class ITicketIssueRepository {
public:
    virtual ~ITicketIssueRepository() = default;
    virtual QCoro::Task<Result<int>> countIssues(qint64 weighingId) = 0;
    // kind: "print" or "pdf".
    virtual QCoro::Task<Result<Unit>> recordIssue(qint64 weighingId, QDateTime issuedAt, std::optional<qint64> userId, QString kind) = 0;
};
