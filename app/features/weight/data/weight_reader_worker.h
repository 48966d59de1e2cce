#pragma once

#include "features/weight/data/isolate_message.h"

#include <QThread>

#include <memory>

class IScaleTransport;

// The background side of the weight reader: opens the input port, configures it and reads it until
// it is told to stop. It shares nothing with the main thread; everything it says goes out as a
// queued report.
class WeightReaderWorker : public QThread {
    Q_OBJECT
public:
    static constexpr int waitTimeoutMs = 500;

    explicit WeightReaderWorker(IsolateStartMessage start, QObject *parent = nullptr);
    ~WeightReaderWorker() override;

    // What the main thread may use to send commands, whether or not the first report has arrived.
    std::shared_ptr<IsolateCommandChannel> commandChannel() const { return _channel; }

Q_SIGNALS:
    void reported(IsolateMessage message);

protected:
    void run() override;

private:
    // Reads until stopped, a read error or a lost link; returns false on a read error.
    bool readLoop(IScaleTransport &transport);
    void openAndRead(IScaleTransport &transport);

    const IsolateStartMessage _start;
    const std::shared_ptr<IsolateCommandChannel> _channel;
    // The step under way, for the errors raised by the transport (used by the worker thread only).
    IsolateErrorMessage::Stage _stage = IsolateErrorMessage::Stage::open;
};
