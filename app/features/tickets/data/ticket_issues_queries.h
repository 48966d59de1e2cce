#pragma once

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <optional>

class AppDatabase;

// The tickets' own statements on the ticket_issues table, run on the database's worker.
class TicketIssuesQueries {
public:
    // How many tickets were handed out for the weighing.
    static QCoro::Task<int> count(AppDatabase &database, qint64 weighingId);
    // A ticket handed out: the weighing, the moment, the user and "print" or "pdf".
    static QCoro::Task<> record(AppDatabase &database, qint64 weighingId, QDateTime issuedAt, std::optional<qint64> userId,
                                QString kind);
};
