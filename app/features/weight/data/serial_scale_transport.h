#pragma once

#include "features/weight/data/owned_serial_port.h"
#include "features/weight/data/scale_transport.h"

#include <QStringList>

// The scale on a serial port, through libserialport.
class SerialScaleTransport : public IScaleTransport {
public:
    explicit SerialScaleTransport(QString portName);
    ~SerialScaleTransport() override;

    void lookUp() override;
    bool open() override;
    void configure(const SerialLineSettings &line) override;
    void beginReading() override;
    void waitForInput(int timeoutMs) override;
    int inputWaiting() override;
    std::optional<QByteArray> read(int count) override;
    void endReading() override;
    QString lastErrorMessage() const override { return _lastError; }
    void close() override;

    // The serial ports the system lists; empty when listing fails.
    static QStringList availablePortNames();

private:
    QString _portName;
    QString _lastError;
    OwnedSerialPort _port;
    sp_event_set *_events = nullptr;
};
