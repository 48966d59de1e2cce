#pragma once

// The weighing journal: one event per first weight, second weight, void or other write of a
// weighing, never updated nor deleted by the program. The id gives the order of the chain; each
// event's digest is the SHA-256 of the previous event's digest, of the event's canonical text and
// of the canonical text of its weighing's row as it stood after the event (kept in row_state).
struct WeighingJournalTable {
    static constexpr const char *name = "weighing_journal";
    static constexpr const char *createStatement =
        "CREATE TABLE IF NOT EXISTS \"weighing_journal\" ("
        "\"id\" INTEGER NOT NULL PRIMARY KEY, "
        "\"weighing_id\" INTEGER NOT NULL, "
        "\"kind\" TEXT NOT NULL, "
        "\"weight\" REAL NULL, "
        "\"source\" TEXT NULL, "
        "\"frame\" TEXT NULL, "
        "\"reason\" TEXT NULL, "
        "\"user_id\" INTEGER NULL, "
        "\"recorded_at\" INTEGER NOT NULL, "
        "\"row_state\" TEXT NOT NULL, "
        "\"digest\" TEXT NOT NULL)";
    // The events of one weighing (its last digest), and the few manual weights, which the lists
    // and exports mark, read without touching the rest of the journal.
    static constexpr const char *weighingIndexStatement =
        "CREATE INDEX IF NOT EXISTS \"weighing_journal_weighing\" ON \"weighing_journal\" (\"weighing_id\")";
    static constexpr const char *manualIndexStatement =
        "CREATE INDEX IF NOT EXISTS \"weighing_journal_manual\" ON \"weighing_journal\" (\"weighing_id\", \"kind\") "
        "WHERE \"source\" = 'manual'";

    static void create(class SqliteConnection &connection);
};
