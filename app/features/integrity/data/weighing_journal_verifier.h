#pragma once

#include "features/integrity/data/journal_anchor.h"
#include "features/integrity/domain/journal_verification.h"

#include <QString>

#include <optional>

class SqliteConnection;

// Replays the weighing journal against the weighings table in one read transaction: the chain of
// digests, each weighing row against the row state of its last event, weighings without events
// and events without weighing. It also looks for events cut out of the chain: ids that do not
// follow each other from 1, a chain that names not the last weighing SQLite handed an id to (the
// weighings table's sequence; the program never deletes a weighing), and, given the head of the
// journal as a backup holds it, that event missing or changed. It never writes.
class WeighingJournalVerifier {
public:
    static JournalVerification verify(SqliteConnection &connection, const std::optional<JournalAnchor> &anchor = std::nullopt);
    // Opens the file for reading only (never creating nor upgrading it) and verifies it; throws
    // DatabaseException when the file cannot be read or is of a newer version.
    static JournalVerification verifyFile(const QString &filePath, const std::optional<JournalAnchor> &anchor = std::nullopt);

    static constexpr int journalVersion = 6;
};
