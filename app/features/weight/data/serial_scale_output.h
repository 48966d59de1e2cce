#pragma once

#include "features/weight/data/scale_output.h"

struct sp_port;

// A repeater display on a serial port, opened for writing only.
class SerialScaleOutput : public IScaleOutput {
public:
    explicit SerialScaleOutput(QString portName) : _portName(std::move(portName)) {}
    ~SerialScaleOutput() override { close(); }

    QCoro::Task<bool> open(SerialLineSettings line) override;
    void write(const QByteArray &bytes) override;
    void close() override;

private:
    bool openNow(const SerialLineSettings &line);

    QString _portName;
    sp_port *_port = nullptr;
    bool _opened = false;
};
