#pragma once

#include "core/utils/result.h"
#include "features/backups/domain/entities/backup_entry.h"

#include <QCoro/QCoroTask>
#include <QList>

// The backups of the database: list them (newest first), take one now, restore one.
class IBackupRepository {
public:
    virtual ~IBackupRepository() = default;
    virtual QCoro::Task<Result<QList<BackupEntry>>> getBackups() = 0;
    virtual QCoro::Task<Result<BackupEntry>> createBackup() = 0;
    virtual QCoro::Task<Result<RestoredBackup>> restoreBackup(BackupEntry backup) = 0;
};
