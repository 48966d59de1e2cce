#pragma once

#include "features/serial_port_settings/domain/services/i_port_access.h"

// The ports as the weight reader reaches them, for the serial port settings screen.
class ScalePortAccess : public IPortAccess {
public:
    QStringList availablePortNames() override;
    std::unique_ptr<PortReading> startReading(const SerialPortSettingsEntity &settings) override;
};
