/*
 * Ties GetBackupsUseCase to UseCaseCubit; two success states are equal only if their lists hold
 * equal entries in the same order.
 */
#pragma once

#include "core/state/use_case_cubit.h"
#include "features/backups/domain/usecases/get_backups_use_case.h"

#include <QList>

struct GetBackupsSuccess {
    QList<BackupEntry> backups;
    bool operator==(const GetBackupsSuccess &) const = default;
};

using GetBackupsCubit = UseCaseCubit<GetBackupsUseCase, GetBackupsSuccess>;
using GetBackupsInitial = GetBackupsCubit::Initial;
using GetBackupsLoading = GetBackupsCubit::Loading;
using GetBackupsFailure = GetBackupsCubit::Failed;
using GetBackupsState = GetBackupsCubit::State;
