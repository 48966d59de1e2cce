#pragma once

#include "core/usecases/usecase.h"
#include "features/serial_port_settings/domain/repositories/i_serial_port_settings_repository.h"

#include <memory>

class UpdateSerialPortSettingsUseCase : public IUseCaseWithParamsForFutureResult<Unit, SerialPortSettingsEntity> {
public:
    explicit UpdateSerialPortSettingsUseCase(std::shared_ptr<ISerialPortSettingsRepository> repository);
    QCoro::Task<Result<Unit>> call(SerialPortSettingsEntity settings) override;

private:
    std::shared_ptr<ISerialPortSettingsRepository> _repository;
};
