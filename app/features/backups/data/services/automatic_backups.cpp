/*
 * Starts a daily backup when the database opens and takes another at quit, letting no exception
 * out of either.
 */
#include "features/backups/data/services/automatic_backups.h"

#include "core/utils/base_repo_mixin.h"
#include "features/backups/data/services/backup_service.h"

AutomaticBackups::AutomaticBackups(std::shared_ptr<BackupService> service) : _service(std::move(service)) {}

void AutomaticBackups::onDatabaseOpened()
{
    _databaseOpened = true;
    // The task is not awaited, so opening the database does not wait for the backup to finish.
    _takeDailyBackup();
}

QCoro::Task<> AutomaticBackups::_takeDailyBackup()
{
    // A local copy keeps the service alive while the coroutine is suspended, even if this object
    // goes first.
    const std::shared_ptr<BackupService> service = _service;
    try {
        co_await service->takeDailyBackup();
    } catch (...) {
        // Nobody awaits the task, so an exception has to be dealt with here.
        BaseRepoMixin::failureFor(std::current_exception());
    }
}

void AutomaticBackups::onQuit()
{
    if (!_databaseOpened) {
        return;
    }
    try {
        _service->takeBackupNow();
    } catch (...) {
        BaseRepoMixin::failureFor(std::current_exception());
    }
}
