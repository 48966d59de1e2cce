#pragma once

#include "core/errors/failure.h"
#include "core/state/operation_cubit.h"
#include "features/serial_port_settings/domain/entities/serial_port_settings_entity.h"

#include <memory>
#include <variant>

class UpdateSerialPortSettingsUseCase;

// Two states of the same kind compare equal.
struct UpdateSerialPortSettingsInitial { bool operator==(const UpdateSerialPortSettingsInitial &) const { return true; } };
struct UpdateSerialPortSettingsLoading { bool operator==(const UpdateSerialPortSettingsLoading &) const { return true; } };
struct UpdateSerialPortSettingsSuccess { bool operator==(const UpdateSerialPortSettingsSuccess &) const { return true; } };
struct UpdateSerialPortSettingsFailed {
    Failure failure;
    bool operator==(const UpdateSerialPortSettingsFailed &) const { return true; }
};
using UpdateSerialPortSettingsState = std::variant<UpdateSerialPortSettingsInitial, UpdateSerialPortSettingsLoading,
                                                   UpdateSerialPortSettingsSuccess, UpdateSerialPortSettingsFailed>;

class UpdateSerialPortSettingsCubit
    : public OperationCubit<UpdateSerialPortSettingsState, UpdateSerialPortSettingsLoading, UpdateSerialPortSettingsFailed> {
    Q_OBJECT
public:
    explicit UpdateSerialPortSettingsCubit(std::shared_ptr<UpdateSerialPortSettingsUseCase> useCase);
    QCoro::Task<> call(SerialPortSettingsEntity settings);

private:
    std::shared_ptr<UpdateSerialPortSettingsUseCase> _useCase;
};
