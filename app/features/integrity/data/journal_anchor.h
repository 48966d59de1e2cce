#pragma once

#include <QString>

#include <optional>
#include <string>

// The head of the weighing journal as a backup holds it: the id and digest of its last event.
// A chain alone cannot see its own end cut off; a copy of the file taken earlier, kept apart from
// it, can: that event must still be in the live chain, with the same digest.
struct JournalAnchor {
    qint64 eventId = 0;
    std::string digest;
    // The backup's file name, for the report.
    QString source;

    // The last event of the journal in the file at `backupPath`, opened for reading only; an id of
    // 0 when its journal is empty; none when the file cannot be read or has no journal.
    static std::optional<JournalAnchor> ofFile(const QString &backupPath);
};
