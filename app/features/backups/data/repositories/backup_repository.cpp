/*
 * Forwards each backup operation to the service through BaseRepoMixin::handler, which supplies the
 * Result that callers receive.
 */
#include "features/backups/data/repositories/backup_repository.h"

#include "core/utils/base_repo_mixin.h"
#include "features/backups/data/services/backup_service.h"

BackupRepository::BackupRepository(std::shared_ptr<BackupService> service) : _service(std::move(service)) {}

QCoro::Task<Result<QList<BackupEntry>>> BackupRepository::getBackups()
{
    // The lambda holds its own shared pointer instead of this, so it does not depend on the
    // repository staying alive.
    return BaseRepoMixin::handler([service = _service] { return service->listBackups(); });
}

QCoro::Task<Result<BackupEntry>> BackupRepository::createBackup()
{
    return BaseRepoMixin::handler([service = _service] { return service->takeBackup(); });
}

QCoro::Task<Result<RestoredBackup>> BackupRepository::restoreBackup(BackupEntry backup)
{
    // The entry is captured by value, as the parameter itself ends with this call.
    return BaseRepoMixin::handler([service = _service, backup] { return service->restore(backup); });
}
