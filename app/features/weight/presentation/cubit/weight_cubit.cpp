/*
 * Turns the weight service's signals into the state of the live weight and decides whether that
 * weight may be captured. startListening() starts the service and then subscribes; from there a
 * reading becomes WeightReceived, while errors, drops and retries end the live weight.
 * captureWeight() moves to WeightCaptured, which the next reading or resumeListening() leaves.
 * _lastWeightIsLive and _motion are reset on each loss, so a weight from a broken link is neither
 * captured nor counted as at rest.
 */
#include "features/weight/presentation/cubit/weight_cubit.h"

#include "features/weight/data/weight_stream_service.h"
#include "features/weight/domain/i_weight_display.h"

#include <QPointer>

WeightCubit::WeightCubit(std::shared_ptr<WeightStreamService> weightStreamService,
                         std::shared_ptr<IWeightDisplay> weightDisplay, QObject *parent)
    : Cubit<WeightState>(WeightInitial{}, parent),
      _weightStreamService(std::move(weightStreamService)),
      _weightDisplay(std::move(weightDisplay))
{
    // Measures the silence between the link coming up and its first reading, not gaps between
    // readings: the first reading stops it and only another true status starts it again.
    _noDataTimer.setSingleShot(true);
    _noDataTimer.setInterval(defaultNoDataDelay);
    connect(&_noDataTimer, &QTimer::timeout, this, &WeightCubit::_onNoData);
}

WeightCubit::~WeightCubit()
{
    _cancelListeners();
}

QCoro::Task<> WeightCubit::startListening(SerialPortSettingsEntity settings)
{
    emitState(WeightConnecting{});
    _noDataTimer.stop();
    _isScreenMode = settings.isScreenMode();
    _lastWeightIsLive = false;
    _motion.clear();
    const quint64 call = ++_startListeningCalls;
    // The cubit may be destroyed while the start is awaited, so self is tested before any member
    // is touched, and the local service pointer keeps the service alive until then.
    QPointer<WeightCubit> self(this);
    const std::shared_ptr<WeightStreamService> service = _weightStreamService;
    const bool started = co_await service->start(settings);
    // A newer startListening() has begun meanwhile: its outcome is the one that counts.
    if (!self || isClosed() || call != _startListeningCalls) {
        co_return;
    }
    if (!started) {
        _onScaleLost(WeightError{QStringLiteral("Impossible de demarrer l'ecoute")});
        co_return;
    }
    // Drops the connections of an earlier start first; otherwise each reading would be handled
    // twice.
    _cancelListeners();
    _weightSubscription = connect(service.get(), &WeightStreamService::weightStream, this, &WeightCubit::_onReading);
    _statusSubscription = connect(service.get(), &WeightStreamService::connectionStatus, this, &WeightCubit::_onConnectionStatus);
    _errorSubscription = connect(service.get(), &WeightStreamService::errorStream, this, &WeightCubit::_onError);
    _reconnectionSubscription =
        connect(service.get(), &WeightStreamService::reconnectionScheduled, this, &WeightCubit::_onReconnectionScheduled);
}

std::optional<WeightData> WeightCubit::captureWeight()
{
    if (!_weightStreamService->isRunning() || !_lastWeightIsLive || !captureVerdict().allowed) {
        return std::nullopt;
    }
    if (const auto *received = as<WeightReceived>()) {
        // Copied before the emit, which replaces the state that received points into.
        const WeightData reading = received->weight;
        emitState(WeightCaptured{}, true);
        return reading;
    }
    // Reached when the reading was already captured: a second capture before the next reading
    // returns the same weight again.
    if (!_isLastWeightLive()) {
        return std::nullopt;
    }
    return _weightStreamService->lastWeight();
}

void WeightCubit::resumeListening()
{
    if (_isLastWeightLive() && _weightStreamService->lastWeight()) {
        emitState(WeightReceived{*_weightStreamService->lastWeight()}, true);
    }
}

void WeightCubit::close()
{
    _noDataTimer.stop();
    _cancelListeners();
    Cubit<WeightState>::close();
}

void WeightCubit::applyCaptureSettings(const CaptureSettingsEntity &settings)
{
    _captureSettings = settings;
    // The new window starts empty, so under the motionless rule capture is refused until fresh
    // readings span stableWindowMs.
    _motion = MotionlessWeightWindow(settings.stableWindowMs, settings.stableToleranceKg);
    Q_EMIT captureSettingsChanged();
}

CaptureVerdict WeightCubit::captureVerdict() const
{
    const std::optional<WeightData> reading = _capturableReading();
    if (!reading) {
        return CaptureVerdict::nothingToCapture();
    }
    return CaptureVerdict::of(_captureSettings, *reading, _isStable(*reading));
}

// False once the reading is captured, whereas captureVerdict() still judges the last live weight
// then.
bool WeightCubit::isReadingStable() const
{
    const auto *received = as<WeightReceived>();
    return received && _isStable(received->weight);
}

void WeightCubit::stopReconnecting()
{
    _weightStreamService->stopReconnecting();
    // Without this the state would go on announcing attempts that no longer come.
    if (is<WeightReconnecting>()) {
        emitState(WeightDisconnected{});
    }
}

std::optional<WeightData> WeightCubit::_capturableReading() const
{
    if (!_weightStreamService->isRunning() || !_lastWeightIsLive) {
        return std::nullopt;
    }
    if (const auto *received = as<WeightReceived>()) {
        return received->weight;
    }
    if (!_isLastWeightLive()) {
        return std::nullopt;
    }
    return _weightStreamService->lastWeight();
}

bool WeightCubit::_isStable(const WeightData &reading) const
{
    return _captureSettings.rule == CaptureRule::motionless ? _motion.isMotionless() : reading.isStable;
}

void WeightCubit::_cancelListeners()
{
    disconnect(_weightSubscription);
    disconnect(_statusSubscription);
    disconnect(_errorSubscription);
    disconnect(_reconnectionSubscription);
}

void WeightCubit::_onReading(const WeightData &reading)
{
    _noDataTimer.stop();
    _lastWeightIsLive = true;
    // Must precede the emit: a listener that asks for the verdict while handling the new state
    // needs this reading in the window.
    _motion.add(reading.timestamp, reading.kilograms());
    emitState(WeightReceived{reading}, true);
    if (_isScreenMode) {
        _windowShowsAReading = true;
        _weightDisplay->showReading(reading);
    }
}

void WeightCubit::_onConnectionStatus(bool connected)
{
    if (connected) {
        // The state stays as it is until a reading arrives or the delay runs out.
        _noDataTimer.start();
        return;
    }
    _noDataTimer.stop();
    _motion.clear();
    // A captured reading counts as shown: a form holding it must learn that the scale is gone
    // before the next reading, or it would store a weight read from a scale no longer connected.
    if (is<WeightReceived>() || is<WeightCaptured>()) {
        _onScaleLost(WeightDisconnected{});
    } else {
        // The current state is kept, so a false status that follows an error does not replace its
        // message with a plain disconnection.
        _lastWeightIsLive = false;
        _tellWindowScaleLost();
    }
}

void WeightCubit::_onError(const QString &message)
{
    // While the reader tries the scale again, each failed attempt is part of the reconnection.
    if (is<WeightReconnecting>()) {
        _lastWeightIsLive = false;
        _motion.clear();
        return;
    }
    _onScaleLost(WeightError{message});
}

void WeightCubit::_onReconnectionScheduled()
{
    _onScaleLost(WeightReconnecting{});
}

// Until then the panel shows the link as being reached; it is up, and the scale is silent.
void WeightCubit::_onNoData()
{
    if (is<WeightConnecting>() || is<WeightReconnecting>()) {
        emitState(WeightNoData{});
    }
}

void WeightCubit::_onScaleLost(const WeightState &state)
{
    _noDataTimer.stop();
    _lastWeightIsLive = false;
    _motion.clear();
    // Each error is a new value; WeightDisconnected is one shared value.
    emitState(state, std::holds_alternative<WeightError>(state));
    _tellWindowScaleLost();
}

void WeightCubit::_tellWindowScaleLost()
{
    // Once is enough: the second window keeps "Deconnecte" until the next reading.
    if (_isScreenMode && _windowShowsAReading) {
        _windowShowsAReading = false;
        _weightDisplay->showScaleLost();
    }
}

// WeightCaptured is not among the unsettled states, which lets the last weight be captured again
// or resumed after a capture.
bool WeightCubit::_isLastWeightLive() const
{
    const bool unsettled =
        is<WeightConnecting>() || is<WeightError>() || is<WeightDisconnected>() || is<WeightReconnecting>() || is<WeightNoData>();
    return !unsettled && _lastWeightIsLive && _weightStreamService->isRunning();
}
