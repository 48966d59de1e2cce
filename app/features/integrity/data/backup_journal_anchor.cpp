/*
 * Tries the backups in the order BackupFolder lists them and returns the first anchor obtained, or
 * none when no backup gives one.
 */
#include "features/integrity/data/backup_journal_anchor.h"

#include "features/backups/data/services/backup_folder.h"

std::optional<JournalAnchor> BackupJournalAnchor::newestFor(const QString &databasePath)
{
    for (const BackupEntry &backup : BackupFolder(databasePath).entries()) {
        if (std::optional<JournalAnchor> anchor = JournalAnchor::ofFile(backup.filePath)) {
            return anchor;
        }
    }
    return std::nullopt;
}
