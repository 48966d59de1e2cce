#pragma once

#include "features/weight/data/owned_serial_port.h"
#include "features/weight/data/scale_output.h"

// A repeater display on a serial port, opened for writing only.
class SerialScaleOutput : public IScaleOutput {
public:
    explicit SerialScaleOutput(QString portName) : _portName(std::move(portName)) {}
    ~SerialScaleOutput() override = default;

    QCoro::Task<bool> open(SerialLineSettings line) override;
    void write(const QByteArray &bytes) override;
    void close() override;

private:
    bool openNow(const SerialLineSettings &line);

    QString _portName;
    OwnedSerialPort _port;
};
