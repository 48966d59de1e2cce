/*
 * Passes ticket issue counts and records on to TicketIssuesQueries and delivers what comes back as
 * a Result. The inner coroutine runs the statement; guardStoreCall and BaseRepoMixin::handler wrap
 * it.
 */
#include "features/tickets/data/ticket_issue_repository.h"

#include "core/database/app_database.h"
#include "core/errors/store_error_wrapping.h"
#include "core/utils/base_repo_mixin.h"
#include "features/tickets/data/ticket_issues_queries.h"

TicketIssueRepository::TicketIssueRepository(std::shared_ptr<AppDatabase> database) : _database(std::move(database)) {}

QCoro::Task<Result<int>> TicketIssueRepository::countIssues(qint64 weighingId)
{
    // The shared_ptr is copied, so the work does not depend on this repository staying alive. A
    // coroutine lambda's captures live in the lambda object, not in its frame, so that object must
    // last until the task ends.
    return BaseRepoMixin::handler([database = _database, weighingId] {
        return guardStoreCall([database, weighingId]() -> QCoro::Task<int> { co_return co_await TicketIssuesQueries::count(*database, weighingId); });
    });
}

QCoro::Task<Result<Unit>> TicketIssueRepository::recordIssue(qint64 weighingId, QDateTime issuedAt, std::optional<qint64> userId, QString kind)
{
    return BaseRepoMixin::handler([database = _database, weighingId, issuedAt, userId, kind] {
        return guardStoreCall([database, weighingId, issuedAt, userId, kind]() -> QCoro::Task<> {
            co_await TicketIssuesQueries::record(*database, weighingId, issuedAt, userId, kind);
        });
    });
}
