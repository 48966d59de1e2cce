#pragma once

#include "core/usecases/repository_use_case.h"
#include "features/serial_port_settings/domain/repositories/i_capture_settings_repository.h"

using GetCaptureSettingsUseCase = RepositoryUseCase<&ICaptureSettingsRepository::getCaptureSettings>;
