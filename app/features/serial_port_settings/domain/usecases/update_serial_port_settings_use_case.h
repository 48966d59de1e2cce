#pragma once

#include "core/usecases/repository_use_case.h"
#include "features/serial_port_settings/domain/repositories/i_serial_port_settings_repository.h"

using UpdateSerialPortSettingsUseCase = RepositoryUseCase<&ISerialPortSettingsRepository::updateSerialPortSettings>;
