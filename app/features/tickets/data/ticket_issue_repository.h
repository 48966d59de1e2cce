/*
 * Implements the ticket issue interface on the application database, which it holds through a
 * shared_ptr and lends to the queries for counting and recording.
 */
#pragma once

#include "features/tickets/domain/repositories/i_ticket_issue_repository.h"

#include <memory>

class AppDatabase;

class TicketIssueRepository : public ITicketIssueRepository {
public:
    explicit TicketIssueRepository(std::shared_ptr<AppDatabase> database);

    QCoro::Task<Result<int>> countIssues(qint64 weighingId) override;
    QCoro::Task<Result<Unit>> recordIssue(qint64 weighingId, QDateTime issuedAt, std::optional<qint64> userId, QString kind) override;

private:
    std::shared_ptr<AppDatabase> _database;
};
