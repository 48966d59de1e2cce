#pragma once

#include "core/database/journal_verification.h"

#include <QString>

class SqliteConnection;

// Replays the weighing journal against the weighings table in one read transaction: the chain of
// digests, each weighing row against the row state of its last event, weighings without events
// and events without weighing. It never writes.
class WeighingJournalVerifier {
public:
    static JournalVerification verify(SqliteConnection &connection);
    // Opens the file for reading only (never creating nor upgrading it) and verifies it; throws
    // DatabaseException when the file cannot be read or is of a newer version.
    static JournalVerification verifyFile(const QString &filePath);

    static constexpr int journalVersion = 6;
};
