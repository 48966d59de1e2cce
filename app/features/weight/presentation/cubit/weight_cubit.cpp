#include "features/weight/presentation/cubit/weight_cubit.h"

#include "features/client_display/data/client_display_service.h"
#include "features/weight/data/weight_stream_service.h"

#include <QPointer>

WeightCubit::WeightCubit(std::shared_ptr<WeightStreamService> weightStreamService,
                         std::shared_ptr<ClientDisplayService> clientDisplayService, QObject *parent)
    : Cubit<WeightState>(WeightInitial{}, parent),
      _weightStreamService(std::move(weightStreamService)),
      _clientDisplayService(std::move(clientDisplayService))
{
}

WeightCubit::~WeightCubit()
{
    _cancelListeners();
}

QCoro::Task<> WeightCubit::startListening(SerialPortSettingsEntity settings)
{
    emitState(WeightConnecting{});
    _isScreenMode = settings.isScreenMode();
    _lastWeightIsLive = false;
    QPointer<WeightCubit> self(this);
    const std::shared_ptr<WeightStreamService> service = _weightStreamService;
    const bool started = co_await service->start(settings);
    if (!self || isClosed()) {
        co_return;
    }
    if (!started) {
        emitState(WeightError{QStringLiteral("Impossible de demarrer l'ecoute")}, true);
        co_return;
    }
    _cancelListeners();
    _weightSubscription = connect(service.get(), &WeightStreamService::weightStream, this, &WeightCubit::_onReading);
    _statusSubscription = connect(service.get(), &WeightStreamService::connectionStatus, this, &WeightCubit::_onConnectionStatus);
    _errorSubscription = connect(service.get(), &WeightStreamService::errorStream, this, &WeightCubit::_onError);
}

std::optional<WeightData> WeightCubit::captureWeight()
{
    if (const auto *received = as<WeightReceived>()) {
        const WeightData reading = received->weight;
        emitState(WeightCaptured{}, true);
        return reading;
    }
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
    _cancelListeners();
    Cubit<WeightState>::close();
}

void WeightCubit::_cancelListeners()
{
    disconnect(_weightSubscription);
    disconnect(_statusSubscription);
    disconnect(_errorSubscription);
}

void WeightCubit::_onReading(const WeightData &reading)
{
    _lastWeightIsLive = true;
    emitState(WeightReceived{reading}, true);
    if (_isScreenMode) {
        _clientDisplayService->updateWeight(reading);
    }
}

void WeightCubit::_onConnectionStatus(bool connected)
{
    if (connected) {
        return;
    }
    _lastWeightIsLive = false;
    if (is<WeightReceived>()) {
        emitState(WeightDisconnected{});
        if (_isScreenMode) {
            _clientDisplayService->updateConnectionStatus();
        }
    }
}

void WeightCubit::_onError(const QString &message)
{
    _lastWeightIsLive = false;
    emitState(WeightError{message}, true);
}

bool WeightCubit::_isLastWeightLive() const
{
    const bool unsettled = is<WeightConnecting>() || is<WeightError>() || is<WeightDisconnected>();
    return !unsettled && _lastWeightIsLive && _weightStreamService->isRunning();
}
