#pragma once

#include "features/serial_port_settings/domain/services/port_reading.h"
#include "features/weight/data/isolate_message.h"

#include <memory>

class WeightReaderWorker;

// A port read by the weight reader's own worker, with its transports and read loop, for the port
// test: the worker's reports become the reading's signals.
class WorkerPortReading : public PortReading {
    Q_OBJECT
public:
    explicit WorkerPortReading(const SerialPortSettingsEntity &settings, QObject *parent = nullptr);
    ~WorkerPortReading() override;

    void stop() override;

private:
    void handleReport(const IsolateMessage &message);
    void handleError(const IsolateErrorMessage &error);
    void finish();

    std::unique_ptr<WeightReaderWorker> _worker;
    bool _finished = false;
};
