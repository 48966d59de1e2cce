#pragma once

#include "features/backups/domain/entities/backup_entry.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <memory>
#include <optional>

class AppDatabase;
class BackupFolder;
class Clock;

// Backups of the database into its backups folder (BackupFolder), one operation at a time. A
// backup is SQLite's online copy of the open database (AppDatabase::backupTo), written under a
// temporary name, checked with PRAGMA integrity_check off the database's thread, then given its
// final name; only then are the backups beyond the last 14 removed. A restore checks the chosen
// backup before anything is touched; the restored file is then backed up at once (the head of its
// journal is the one the integrity check compares with). Every failure is raised as a
// LocalStorageException with a French message.
class BackupService {
public:
    BackupService(std::shared_ptr<AppDatabase> database, std::shared_ptr<Clock> clock);
    ~BackupService();

    QCoro::Task<QList<BackupEntry>> listBackups();
    QCoro::Task<BackupEntry> takeBackup();
    // The backup of the first start of a day: none when the folder already holds one of the day.
    QCoro::Task<std::optional<BackupEntry>> takeDailyBackup();
    // The backup when the program ends, once the event loop has stopped: waits for the copy
    // and the check on the calling thread.
    BackupEntry takeBackupNow();
    QCoro::Task<RestoredBackup> restore(BackupEntry backup);

private:
    BackupFolder _folder();
    BackupFolder _preparedFolder();
    QCoro::Task<BackupEntry> _takeBackup();

    std::shared_ptr<AppDatabase> _database;
    std::shared_ptr<Clock> _clock;
    // Set while an operation runs: a second one is refused rather than mixed with it.
    std::shared_ptr<bool> _busy = std::make_shared<bool>(false);
};
