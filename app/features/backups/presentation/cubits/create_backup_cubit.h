/*
 * Ties CreateBackupUseCase to the shared UseCaseCubit template, with a success state that carries
 * the resulting BackupEntry and compares by that value.
 */
#pragma once

#include "core/state/use_case_cubit.h"
#include "features/backups/domain/usecases/create_backup_use_case.h"

struct CreateBackupSuccess {
    BackupEntry backup;
    bool operator==(const CreateBackupSuccess &) const = default;
};

using CreateBackupCubit = UseCaseCubit<CreateBackupUseCase, CreateBackupSuccess>;
using CreateBackupInitial = CreateBackupCubit::Initial;
using CreateBackupLoading = CreateBackupCubit::Loading;
using CreateBackupFailed = CreateBackupCubit::Failed;
using CreateBackupState = CreateBackupCubit::State;
