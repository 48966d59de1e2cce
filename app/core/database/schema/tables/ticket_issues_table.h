#pragma once

// Every weighing ticket handed out, printed or saved, so that any ticket after the first is marked
// as a duplicate.
struct TicketIssuesTable {
    static constexpr const char *name = "ticket_issues";
    static constexpr const char *createStatement =
        "CREATE TABLE IF NOT EXISTS \"ticket_issues\" ("
        "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
        "\"weighing_id\" INTEGER NOT NULL, "
        "\"issued_at\" INTEGER NOT NULL, "
        "\"user_id\" INTEGER NULL, "
        "\"kind\" TEXT NOT NULL CHECK (\"kind\" IN ('print', 'pdf')))";
    static constexpr const char *indexStatement =
        "CREATE INDEX IF NOT EXISTS \"ticket_issues_weighing\" ON \"ticket_issues\" (\"weighing_id\")";
};
