/*
 * Gathers the facts in stages: version and build first, then the database file, then its backups.
 * An empty path ends the reading after the first stage.
 */
#include "features/about/data/about_facts_reader.h"

#include "core/database/sqlite/sqlite_connection.h"
#include "features/about/data/build_info.h"
#include "features/backups/data/services/backup_folder.h"

#include <QFileInfo>

namespace {

// A std::exception becomes none here, so a file that is not a database still keeps its size among
// the facts.
std::optional<int> schemaVersionOf(const QString &databasePath)
{
    try {
        SqliteConnection connection;
        connection.openExistingForReading(databasePath);
        return connection.userVersion();
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

AboutFacts AboutFactsReader::read(const QString &databasePath)
{
    AboutFacts facts;
    facts.version = BuildInfo::version();
    facts.build = BuildInfo::build();
    facts.databasePath = databasePath;
    if (databasePath.isEmpty()) {
        return facts;
    }
    const QFileInfo file(databasePath);
    // A missing file or a directory leaves size and schema version unset, yet the backups are
    // still looked up.
    if (file.isFile()) {
        facts.databaseSizeBytes = file.size();
        facts.schemaVersion = schemaVersionOf(databasePath);
    }
    const BackupFolder backups(databasePath);
    facts.backupsFolder = backups.path();
    const QList<BackupEntry> entries = backups.entries();
    if (!entries.isEmpty()) {
        // Relies on entries() giving the newest backup first.
        facts.lastBackupAt = entries.first().takenAt;
        facts.lastBackupFile = entries.first().fileName;
    }
    return facts;
}
