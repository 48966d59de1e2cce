/*
 * Ties RestoreBackupUseCase to UseCaseCubit, with a success state that holds the RestoredBackup
 * and compares equal when that value does.
 */
#pragma once

#include "core/state/use_case_cubit.h"
#include "features/backups/domain/usecases/restore_backup_use_case.h"

struct RestoreBackupSuccess {
    RestoredBackup restored;
    bool operator==(const RestoreBackupSuccess &) const = default;
};

using RestoreBackupCubit = UseCaseCubit<RestoreBackupUseCase, RestoreBackupSuccess>;
using RestoreBackupInitial = RestoreBackupCubit::Initial;
using RestoreBackupLoading = RestoreBackupCubit::Loading;
using RestoreBackupFailed = RestoreBackupCubit::Failed;
using RestoreBackupState = RestoreBackupCubit::State;
