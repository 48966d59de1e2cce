#pragma once

#include <QCoro/QCoroTask>

// Whatever runs the scale reader at this station. A save of the port settings does not restart it
// by itself (a weighing may be under way); an administrator applies the saved settings on demand,
// with the same effect as a log-in, instead of logging out and in.
class IScaleSettingsApplier {
public:
    virtual ~IScaleSettingsApplier() = default;
    // Reads the saved settings and restarts the reader with them (stops it when they are inactive),
    // and opens or closes the producer's window as they ask; nothing outside a session.
    virtual QCoro::Task<> applySavedSettings() = 0;
};
