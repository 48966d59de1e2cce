/*
 * Builds the count and the insert for ticket issues and gives each as a callback to
 * AppDatabase::run, whose task is returned directly. Parameters are captured by value, as the
 * callback may run after these functions have returned.
 */
#include "features/tickets/data/ticket_issues_queries.h"

#include "core/database/app_database.h"
#include "core/database/sqlite/sqlite_connection.h"

QCoro::Task<int> TicketIssuesQueries::count(AppDatabase &database, qint64 weighingId)
{
    return database.run<int>([weighingId](SqliteConnection &c) {
        SqliteStatement statement = c.prepare("SELECT COUNT(*) FROM \"ticket_issues\" WHERE \"weighing_id\" = ?");
        statement.bind(1, weighingId);
        // COUNT(*) without GROUP BY gives exactly one row, holding 0 for a weighing without
        // issues, so a single step is enough. Bind positions start at 1, result columns at 0.
        statement.step();
        return static_cast<int>(statement.int64At(0));
    });
}

QCoro::Task<> TicketIssuesQueries::record(AppDatabase &database, qint64 weighingId, QDateTime issuedAt,
                                          std::optional<qint64> userId, QString kind)
{
    return database.run<void>([weighingId, issuedAt, userId, kind](SqliteConnection &c) {
        SqliteStatement statement = c.prepare(
            "INSERT INTO \"ticket_issues\" (\"weighing_id\", \"issued_at\", \"user_id\", \"kind\") VALUES (?, ?, ?, ?)");
        statement.bind(1, weighingId);
        statement.bind(2, issuedAt);
        statement.bind(3, userId);
        statement.bind(4, kind);
        statement.step();
    });
}
