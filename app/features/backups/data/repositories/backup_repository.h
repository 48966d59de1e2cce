/*
 * Puts the backup service behind the repository interface, so callers see only tasks with results.
 */
#pragma once

#include "features/backups/domain/repositories/i_backup_repository.h"

#include <memory>

class BackupService;

class BackupRepository : public IBackupRepository {
public:
    explicit BackupRepository(std::shared_ptr<BackupService> service);

    QCoro::Task<Result<QList<BackupEntry>>> getBackups() override;
    QCoro::Task<Result<BackupEntry>> createBackup() override;
    QCoro::Task<Result<RestoredBackup>> restoreBackup(BackupEntry backup) override;

private:
    /* Shared ownership lets an operation hold the service by itself, apart from this object's
       lifetime. */
    std::shared_ptr<BackupService> _service;
};
