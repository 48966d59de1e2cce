#pragma once

#include "features/serial_port_settings/domain/entities/serial_port_settings_entity.h"
#include "features/weight/data/isolate_message.h"
#include "features/weight/data/weight_frame_assembler.h"
#include "features/weight/domain/weight_data.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>

class IScaleOutput;
class WeightReaderWorker;

// Reads the scale indicator. A background worker owns the input port; its pieces of text come to
// the main thread, are forwarded unchanged to the repeater display in repeater mode, and are
// assembled into frames, each of which gives one reading on weightStream.
class WeightStreamService : public QObject {
    Q_OBJECT
public:
    // A frame left without a line end is complete once no byte has come for this long.
    static constexpr int frameIdleGapMs = 50;

    explicit WeightStreamService(QObject *parent = nullptr);
    ~WeightStreamService() override;

    // True when the worker was started; whether the port opened is reported later on
    // connectionStatus and errorStream.
    QCoro::Task<bool> start(SerialPortSettingsEntity settings);
    QCoro::Task<> stop();
    // Stops and closes the three streams for good.
    void dispose();

    const std::optional<WeightData> &lastWeight() const { return _lastWeight; }
    bool isRunning() const { return _isRunning; }
    bool isDisposed() const { return _disposed; }

Q_SIGNALS:
    void weightStream(const WeightData &reading);
    void connectionStatus(bool connected);
    void errorStream(const QString &message);

private:
    void stopNow();
    QCoro::Task<bool> _setupOutputPort(SerialPortSettingsEntity settings);
    void _closeOutputPort();
    void handleReport(const IsolateMessage &message);
    void handlePiece(const QByteArray &piece);
    void publishFrame(const QByteArray &frame);
    void flushIdleFrame();
    void publishError(const QString &message);
    void retire(WeightReaderWorker *worker);

    QPointer<WeightReaderWorker> _worker;
    std::shared_ptr<IsolateCommandChannel> _commandChannel;
    // Reports reach the service through this object; deleting it drops whatever is still queued.
    QObject *_replyChannel = nullptr;
    QList<QPointer<WeightReaderWorker>> _retiredWorkers;

    std::unique_ptr<IScaleOutput> _outputPort;
    bool _isRepeaterMode = false;
    bool _isRunning = false;
    bool _disposed = false;
    std::optional<WeightData> _lastWeight;

    WeightFrameAssembler _frames;
    QTimer _idleTimer;
};
