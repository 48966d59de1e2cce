/*
 * Declares the parameterless operation that loads the serial port settings; callers must expect a
 * successful Result whose optional is empty when no row is stored.
 */
#pragma once

#include "core/usecases/usecase.h"
#include "features/serial_port_settings/domain/repositories/i_serial_port_settings_repository.h"

#include <memory>

class GetSerialPortSettingsUseCase : public IUseCaseNoParamsForFutureResult<std::optional<SerialPortSettingsEntity>> {
public:
    explicit GetSerialPortSettingsUseCase(std::shared_ptr<ISerialPortSettingsRepository> repository);
    QCoro::Task<Result<std::optional<SerialPortSettingsEntity>>> call() override;

private:
    std::shared_ptr<ISerialPortSettingsRepository> _repository;
};
