/*
 * Registers the backup feature in the container, from the service through the repository and use
 * cases to the cubits, and adds its tab to the settings registry. The repository and the start
 * hook are both registered on top of BackupService, so the screens and the automatic backups work
 * through the same kind of service.
 */
#include "core/dependencies/injection_container.h"

#include "core/database/app_database.h"
#include "core/dependencies/registration.h"
#include "core/session/i_start_hook.h"
#include "core/utils/clock.h"
#include "features/backups/data/repositories/backup_repository.h"
#include "features/backups/data/services/automatic_backups.h"
#include "features/backups/data/services/backup_folder.h"
#include "features/backups/data/services/backup_service.h"
#include "features/backups/presentation/backups_tab.h"
#include "features/parametrages/presentation/parametrages_tab.h"

void wiring::_initBackupsFeature()
{
    sl.registerSingle<BackupService>([] { return std::make_shared<BackupService>(sl.get<AppDatabase>(), sl.get<Clock>()); });
    registerSingleOn<IBackupRepository, BackupRepository, BackupService>();
    // Registered under the hook interface, so the code that runs start hooks needs no knowledge of
    // backups.
    registerSingleOn<IStartHook, AutomaticBackups, BackupService>();

    registerRepositoryUseCase<GetBackupsUseCase>();
    registerRepositoryUseCase<CreateBackupUseCase>();
    registerRepositoryUseCase<RestoreBackupUseCase>();

    registerUseCaseCubit<GetBackupsCubit>();
    registerUseCaseCubit<CreateBackupCubit>();
    registerUseCaseCubit<RestoreBackupCubit>();

    // The cubits and the database path are looked up when the lambda is called, not while the
    // features are being registered.
    ParametragesTabRegistry::instance().registerView(ParametragesTab::autres, [] {
        return new BackupsTab({sl.get<GetBackupsCubit>(), sl.get<CreateBackupCubit>(), sl.get<RestoreBackupCubit>()},
                              BackupFolder(sl.get<AppDatabase>()->resolvedFilePath()).path());
    });
}
