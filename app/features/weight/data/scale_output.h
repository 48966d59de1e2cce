#pragma once

#include "features/weight/data/serial_line_settings.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

// The repeater display's port, used on the main thread: opening may take a moment (awaited), writing
// never blocks and drops whatever the port does not take.
class IScaleOutput {
public:
    virtual ~IScaleOutput() = default;

    virtual QCoro::Task<bool> open(SerialLineSettings line) = 0;
    virtual void write(const QByteArray &bytes) = 0;
    virtual void close() = 0;
};
