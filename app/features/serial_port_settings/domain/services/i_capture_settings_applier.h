#pragma once

#include "features/serial_port_settings/domain/entities/capture_settings_entity.h"

// Whatever captures weights at this station, told of a capture rule just saved so that it applies
// at once rather than from the next log-in.
class ICaptureSettingsApplier {
public:
    virtual ~ICaptureSettingsApplier() = default;
    virtual void applyCaptureSettings(const CaptureSettingsEntity &settings) = 0;
};
