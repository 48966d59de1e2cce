#pragma once

#include "core/usecases/repository_use_case.h"
#include "features/backups/domain/repositories/i_backup_repository.h"

using RestoreBackupUseCase = RepositoryUseCase<&IBackupRepository::restoreBackup>;
