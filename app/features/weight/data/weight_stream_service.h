#pragma once

#include "features/serial_port_settings/domain/entities/serial_port_settings_entity.h"
#include "features/weight/data/frame_fault_notice.h"
#include "features/weight/data/isolate_message.h"
#include "features/weight/data/reconnection_delays.h"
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
// assembled into frames, each of which gives one reading on weightStream. Only frames read since
// the last true status and after the last error of the link become readings: an error or a false
// status drops the frame in progress.
// A link that drops or cannot be opened is tried again after each of the reconnection delays in
// turn, with the settings of the last start(), until it is up, stop() is called or
// stopReconnecting() ends the attempts (a log-out).
class WeightStreamService : public QObject {
    Q_OBJECT
public:
    // A frame left without a line end is complete once no byte has come for this long.
    static constexpr int frameIdleGapMs = 50;
    // Bytes that run past the frame limit without a line end are reported with this text, and on a
    // link whose frames end with a line end, bytes that the idle gap finds without one with the
    // second; each at most once a second while no whole frame comes in between.
    static inline const QString frameTooLongMessage = QStringLiteral("Trame trop longue");
    static inline const QString frameCutMessage = QStringLiteral("Trame incomplete");
    static constexpr int frameFaultReportGapMs = 1000;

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

    // Stack size of the next worker threads; 0 keeps the system's default.
    void setWorkerStackSize(uint bytes) { _workerStackSize = bytes; }

    void setReconnectionDelays(ReconnectionDelays delays) { _reconnectionDelays = delays; }
    // No further attempt to reach a lost scale until the next start(); a link that is up stays up.
    void stopReconnecting();
    // An attempt to reach the lost scale is due.
    bool isReconnectionPending() const { return _reconnectTimer.isActive(); }

Q_SIGNALS:
    void weightStream(const WeightData &reading);
    void connectionStatus(bool connected);
    void errorStream(const QString &message);
    // The link is down and the next attempt to reach the scale comes after delayMs.
    void reconnectionScheduled(int delayMs);

private:
    void stopNow();
    QCoro::Task<bool> _setupOutputPort(SerialPortSettingsEntity settings);
    void _closeOutputPort();
    void handleReport(const IsolateMessage &message);
    void handlePiece(const QByteArray &piece);
    void publishFrame(const QByteArray &frame);
    void reportFrameFault(FrameFaultNotice &notice, const QString &message);
    void flushIdleFrame();
    // Forgets the frame in progress; no reading comes until the link reports itself up again.
    void dropFrameInProgress();
    bool startWorker(const SerialPortSettingsEntity &settings);
    void publishError(const QString &message);
    void retire(WeightReaderWorker *worker);
    void scheduleReconnection();
    // Tells the current worker to stop and drops whatever it still reports.
    void endWorker();
    void reconnect();

    QPointer<WeightReaderWorker> _worker;
    std::shared_ptr<IsolateCommandChannel> _commandChannel;
    // Reports reach the service through this object; deleting it drops whatever is still queued.
    QObject *_replyChannel = nullptr;
    QList<QPointer<WeightReaderWorker>> _retiredWorkers;

    std::unique_ptr<IScaleOutput> _outputPort;
    bool _isRepeaterMode = false;
    bool _isRunning = false;
    bool _disposed = false;
    // Pieces become readings only while the link is up: from its true status to its next error or
    // false status.
    bool _linkUp = false;
    // Every start() and stop() begins a new run; a start() that finds a newer run after waiting
    // for its repeater gives way to it.
    quint64 _run = 0;
    uint _workerStackSize = 0;
    std::optional<WeightData> _lastWeight;

    WeightFrameAssembler _frames;
    QTimer _idleTimer;
    FrameFaultNotice _frameTooLong{frameFaultReportGapMs};
    FrameFaultNotice _frameCut{frameFaultReportGapMs};

    // Set by a successful start(), cleared by stop() and stopReconnecting().
    bool _recoverLink = false;
    std::optional<SerialPortSettingsEntity> _runSettings;
    ReconnectionDelays _reconnectionDelays;
    // Attempts since the link was last up.
    int _failedAttempts = 0;
    // A worker started by a reconnection has not reported yet whether it reached the scale.
    bool _attemptInFlight = false;
    QTimer _reconnectTimer;
};
