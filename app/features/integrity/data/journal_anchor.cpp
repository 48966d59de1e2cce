/*
 * Reads the last journal event out of one backup file, turning any failure into "no anchor" so
 * that the caller can move on to another backup.
 */
#include "features/integrity/data/journal_anchor.h"

#include "core/database/sqlite/sqlite_connection.h"

#include <QFileInfo>

#include <exception>

std::optional<JournalAnchor> JournalAnchor::ofFile(const QString &backupPath)
{
    try {
        SqliteConnection connection;
        connection.openExistingForReading(backupPath);
        if (connection.integerOf("SELECT COUNT(*) FROM \"sqlite_master\" WHERE \"type\" = 'table' AND \"name\" = 'weighing_journal'") == 0) {
            return std::nullopt;
        }
        JournalAnchor anchor{0, {}, QFileInfo(backupPath).fileName()};
        SqliteStatement last = connection.prepare("SELECT \"id\", \"digest\" FROM \"weighing_journal\" ORDER BY \"id\" DESC LIMIT 1");
        if (last.step()) {
            anchor.eventId = last.int64At(0);
            // Copied because the bytes belong to the statement's current row, while the anchor
            // outlives the statement.
            anchor.digest = std::string(last.bytesAt(1));
        }
        return anchor;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}
