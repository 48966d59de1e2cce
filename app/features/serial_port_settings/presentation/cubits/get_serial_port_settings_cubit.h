#pragma once

#include "core/errors/failure.h"
#include "core/state/operation_cubit.h"
#include "features/serial_port_settings/domain/entities/serial_port_settings_entity.h"

#include <memory>
#include <optional>
#include <variant>

class GetSerialPortSettingsUseCase;

// Two states of the same kind compare equal: the settings screen compares the records itself.
struct GetSerialPortSettingsInitial { bool operator==(const GetSerialPortSettingsInitial &) const { return true; } };
struct GetSerialPortSettingsLoading { bool operator==(const GetSerialPortSettingsLoading &) const { return true; } };
struct GetSerialPortSettingsSuccess {
    std::optional<SerialPortSettingsEntity> settings;
    bool operator==(const GetSerialPortSettingsSuccess &) const { return true; }
};
struct GetSerialPortSettingsFailure {
    Failure failure;
    bool operator==(const GetSerialPortSettingsFailure &) const { return true; }
};
using GetSerialPortSettingsState = std::variant<GetSerialPortSettingsInitial, GetSerialPortSettingsLoading,
                                                GetSerialPortSettingsSuccess, GetSerialPortSettingsFailure>;

class GetSerialPortSettingsCubit
    : public OperationCubit<GetSerialPortSettingsState, GetSerialPortSettingsLoading, GetSerialPortSettingsFailure> {
    Q_OBJECT
public:
    explicit GetSerialPortSettingsCubit(std::shared_ptr<GetSerialPortSettingsUseCase> useCase);
    QCoro::Task<> call();

private:
    std::shared_ptr<GetSerialPortSettingsUseCase> _useCase;
};
