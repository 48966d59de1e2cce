#pragma once

#include "features/integrity/data/journal_anchor.h"

#include <QString>

#include <optional>

// The head of the weighing journal as the newest backup of the database holds it: the backups
// folder beside the database (the automatic backups, the window's and a restore's), newest first;
// a backup that cannot be read is passed over for the one before it.
class BackupJournalAnchor {
public:
    static std::optional<JournalAnchor> newestFor(const QString &databasePath);
};
