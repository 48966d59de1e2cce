/*
 * Runs one weight reading at a time: start() opens the repeater output when there is one, then
 * starts a worker whose queued reports come back to handleReport(). Pieces become frames and then
 * published weights, with a timer ending frames that have no line end. When the link fails, the
 * same settings are tried again after growing delays, until stopNow() or a new start() ends the
 * recovery.
 */
#include "features/weight/data/weight_stream_service.h"

#include "features/weight/data/scale_output.h"
#include "features/weight/data/scale_transport_factory.h"
#include "features/weight/data/weight_reader_worker.h"

WeightStreamService::WeightStreamService(QObject *parent) : QObject(parent)
{
    // Queued connections can carry only types known to the meta-object system.
    qRegisterMetaType<IsolateMessage>();
    qRegisterMetaType<WeightData>();
    _idleTimer.setSingleShot(true);
    _idleTimer.setInterval(frameIdleGapMs);
    connect(&_idleTimer, &QTimer::timeout, this, &WeightStreamService::flushIdleFrame);
    _reconnectTimer.setSingleShot(true);
    connect(&_reconnectTimer, &QTimer::timeout, this, &WeightStreamService::reconnect);
}

WeightStreamService::~WeightStreamService()
{
    // Nothing is published while the service goes away.
    _disposed = true;
    stopNow();
    // Workers end within one wait on their port; none may outlive the service.
    for (const QPointer<WeightReaderWorker> &worker : std::as_const(_retiredWorkers)) {
        // The worker's destructor sends stop and waits, so this blocks until its thread has ended.
        delete worker.get();
    }
}

QCoro::Task<bool> WeightStreamService::start(SerialPortSettingsEntity settings)
{
    if (_disposed) {
        co_return false;
    }
    if (_isRunning) {
        co_await stop();
    }
    // Needed even when nothing runs: between two attempts _isRunning is false while the
    // reconnection timer is still active.
    stopReconnecting();
    // Marks this call. If it takes 5 and a stop() during the wait below raises _run to 6, the
    // comparison after the wait tells it to give up.
    const quint64 run = ++_run;
    if (settings.portName.isEmpty() || !settings.isActive) {
        publishError(QStringLiteral("Port serie non configure ou inactif"));
        co_return false;
    }
    _isRepeaterMode = settings.isRepeaterMode();
    if (_isRepeaterMode && !settings.outputPortName.isEmpty()) {
        QPointer<WeightStreamService> self(this);
        const bool opened = co_await _setupOutputPort(settings);
        if (!self || _disposed || run != _run) {
            // Stopped, or started again, while the repeater was connecting: that newer call decides.
            co_return false;
        }
        if (!opened) {
            publishError(QStringLiteral("Impossible d'ouvrir le port de sortie"));
            co_return false;
        }
    }
    if (!startWorker(settings)) {
        _closeOutputPort();
        co_return false;
    }
    // Reports are queued to this thread, so none is handled before these fields are set. Running
    // means only that the thread started; whether the port opened comes later through
    // connectionStatus.
    _isRunning = true;
    _runSettings = settings;
    _failedAttempts = 0;
    _recoverLink = true;
    co_return true;
}

bool WeightStreamService::startWorker(const SerialPortSettingsEntity &settings)
{
    // Deleting the receiver also discards reports still queued for it, so late data from an
    // earlier worker cannot reach the new run.
    delete _replyChannel;
    _replyChannel = new QObject(this);
    dropFrameInProgress();
    auto *worker = new WeightReaderWorker(IsolateStartMessage::inputOf(settings));
    worker->setStackSize(_workerStackSize);
    connect(worker, &WeightReaderWorker::reported, _replyChannel, [this](const IsolateMessage &message) { handleReport(message); },
            Qt::QueuedConnection);
    // Received by the service and not by _replyChannel, because a worker must still be retired
    // after endWorker() has deleted that channel.
    connect(worker, &QThread::finished, this, [this, worker] { retire(worker); }, Qt::QueuedConnection);
    worker->start();
    // QThread::start() says nothing when the system refuses a thread: the thread then neither
    // runs nor has finished.
    if (!worker->isRunning() && !worker->isFinished()) {
        delete worker;
        delete _replyChannel;
        _replyChannel = nullptr;
        publishError(QStringLiteral("Erreur lors du demarrage: le systeme n'a pas pu creer le fil de lecture"));
        return false;
    }
    // Listed from its start, not from its end, so the destructor finds each worker that retire()
    // has not removed yet.
    _retiredWorkers.append(worker);
    _worker = worker;
    return true;
}

QCoro::Task<> WeightStreamService::stop()
{
    // Nothing is awaited: the service is stopped when this returns, though the worker thread may
    // still be closing its port.
    stopNow();
    co_return;
}

void WeightStreamService::stopNow()
{
    stopReconnecting();
    endWorker();
    // Makes a start() that is waiting for its output port give up.
    ++_run;
    dropFrameInProgress();
    _isRunning = false;
    if (!_disposed) {
        // Emitted here because endWorker() has cut the worker's reports, so its own false status
        // will not arrive.
        Q_EMIT connectionStatus(false);
    }
    _closeOutputPort();
}

void WeightStreamService::endWorker()
{
    // After a reconnection this can still be the previous worker's channel until the new one
    // reports.
    if (_commandChannel) {
        _commandChannel->send(IsolateCommandChannel::stopCommand);
    }
    if (_worker) {
        // The first report may still be on its way: the worker's own channel is the same one.
        _worker->commandChannel()->send(IsolateCommandChannel::stopCommand);
    }
    // The thread is not waited for; it ends by itself and retire() disposes of it.
    _worker.clear();
    _commandChannel.reset();
    delete _replyChannel;
    _replyChannel = nullptr;
}

void WeightStreamService::dispose()
{
    // Stops before setting _disposed, so listeners still get the final false status; the
    // destructor does it the other way round.
    stopNow();
    _disposed = true;
}

QCoro::Task<bool> WeightStreamService::_setupOutputPort(SerialPortSettingsEntity settings)
{
    _closeOutputPort();
    std::unique_ptr<IScaleOutput> output = ScaleTransportFactory::createOutput(settings.outputPortName);
    IScaleOutput *opening = output.get();
    // Stored before opening, so that a stop() during the wait can close it. Afterwards the raw
    // pointer is only compared, as its object may be gone.
    _outputPort = std::move(output);
    const SerialLineSettings line{static_cast<int>(settings.outputBaudRate), static_cast<int>(settings.outputDataBits),
                                  static_cast<int>(settings.outputStopBits), SerialPortSettingsEntity::parityCode(settings.outputParity)};
    QPointer<WeightStreamService> self(this);
    const bool opened = co_await opening->open(line);
    // A stop() or another start() may have closed this output, or the service may be gone.
    if (!self || _outputPort.get() != opening) {
        co_return false;
    }
    if (!opened) {
        _outputPort.reset();
    }
    co_return opened;
}

void WeightStreamService::_closeOutputPort()
{
    if (_outputPort) {
        _outputPort->close();
        _outputPort.reset();
    }
}

void WeightStreamService::handleReport(const IsolateMessage &message)
{
    if (const auto *channel = std::get_if<IsolateCommandChannelMessage>(&message)) {
        // Kept so that endWorker() can send the stop command.
        _commandChannel = channel->channel;
    } else if (const auto *data = std::get_if<IsolateDataMessage>(&message)) {
        handlePiece(data->data);
    } else if (const auto *error = std::get_if<IsolateErrorMessage>(&message)) {
        dropFrameInProgress();
        publishError(error->message);
        // After a read error the worker keeps its port until told to stop; to try the link again
        // it is told at once, and its false status follows.
        if (error->stage == IsolateErrorMessage::Stage::read && _recoverLink && _worker) {
            // Errors at other stages need no command, as the worker then ends its run by itself.
            _worker->commandChannel()->send(IsolateCommandChannel::stopCommand);
        }
    } else if (const auto *status = std::get_if<IsolateStatusMessage>(&message)) {
        dropFrameInProgress();
        // Must follow dropFrameInProgress(), which sets _linkUp to false.
        _linkUp = status->connected;
        _isRunning = status->connected;
        if (status->connected) {
            _failedAttempts = 0;
        }
        // Either status settles the attempt: true means the link is back, false leads to the next
        // delay.
        _attemptInFlight = false;
        if (!_disposed) {
            Q_EMIT connectionStatus(status->connected);
        }
        if (!status->connected) {
            // A connectionStatus listener may have called stop() just above; _recoverLink is then
            // false and nothing is scheduled.
            scheduleReconnection();
        }
    }
}

void WeightStreamService::handlePiece(const QByteArray &piece)
{
    if (_isRepeaterMode && _outputPort) {
        // The repeater gets the raw bytes before framing, including those that later prove to be
        // blank lines, overruns or cut frames.
        _outputPort->write(piece);
    }
    if (!_linkUp) {
        return;
    }
    const QList<WeightFrameAssembler::Event> events = _frames.push(piece);
    for (const WeightFrameAssembler::Event &event : events) {
        if (event.overrun) {
            reportFrameFault(_frameTooLong, frameTooLongMessage);
        } else {
            publishFrame(event.frame);
        }
    }
    if (_frames.hasPartialFrame()) {
        // Restarts a running timer, so the gap is measured from the latest piece and not from the
        // start of the frame.
        _idleTimer.start();
    } else {
        _idleTimer.stop();
    }
}

void WeightStreamService::publishFrame(const QByteArray &frame)
{
    _lastWeight = WeightData::fromFrame(frame);
    // Both notices learn that a whole frame got through; shouldReport() decides later whether a
    // fault is published.
    _frameTooLong.readingArrived();
    _frameCut.readingArrived();
    if (!_disposed) {
        Q_EMIT weightStream(*_lastWeight);
    }
}

void WeightStreamService::reportFrameFault(FrameFaultNotice &notice, const QString &message)
{
    if (notice.shouldReport()) {
        publishError(message);
    }
}

void WeightStreamService::flushIdleFrame()
{
    const WeightFrameAssembler::Event ended = _frames.flush();
    if (ended.cut) {
        // An empty event that is not cut publishes nothing: either no bytes waited, or push() has
        // already reported the overrun.
        reportFrameFault(_frameCut, frameCutMessage);
    } else if (!ended.frame.isEmpty()) {
        publishFrame(ended.frame);
    }
}

void WeightStreamService::dropFrameInProgress()
{
    _idleTimer.stop();
    // A new assembler also forgets whether the link ends its frames, which the next link has to
    // show anew.
    _frames = WeightFrameAssembler();
    _linkUp = false;
}

void WeightStreamService::publishError(const QString &message)
{
    if (!_disposed) {
        Q_EMIT errorStream(message);
    }
}

void WeightStreamService::retire(WeightReaderWorker *worker)
{
    _retiredWorkers.removeAll(worker);
    worker->deleteLater();
}

void WeightStreamService::stopReconnecting()
{
    _recoverLink = false;
    _reconnectTimer.stop();
    // An attempt under way is part of the reconnection and ends with it.
    if (_attemptInFlight) {
        _attemptInFlight = false;
        endWorker();
        dropFrameInProgress();
        _isRunning = false;
    }
}

void WeightStreamService::scheduleReconnection()
{
    // An active timer already stands for the next attempt, so a second call neither restarts it
    // nor counts another failure.
    if (!_recoverLink || _disposed || _reconnectTimer.isActive()) {
        return;
    }
    // The count is used before it is raised. With the default delays, count 0 gives 2000 ms, while
    // count 3 doubles up to 16000 ms and is held to 10000 ms. A true status sets it back to 0.
    const std::chrono::milliseconds delay = _reconnectionDelays.delayBefore(_failedAttempts++);
    _reconnectTimer.start(delay);
    Q_EMIT reconnectionScheduled(static_cast<int>(delay.count()));
}

void WeightStreamService::reconnect()
{
    if (!_recoverLink || !_runSettings || _disposed) {
        return;
    }
    // Only the input is started again; the output port stays open from start() and goes on serving
    // the repeater.
    if (startWorker(*_runSettings)) {
        _isRunning = true;
        // Stays set until the worker's first status, so stopReconnecting() can end an attempt
        // still opening its port.
        _attemptInFlight = true;
    } else {
        // Without a thread no false status will come, so the next attempt has to be scheduled
        // here.
        scheduleReconnection();
    }
}
